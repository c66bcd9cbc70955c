#pragma once
// The settings that survive a restart. One instance is shared through the application
// state; the settings screen edits it in place and saves it to the archive "setup".
#include "SettingEnums.h"

#include <QString>

namespace tessarin {

class SetInfo {
public:
    // The defaults, with the language of the interface when it is one of the five (else
    // Korean). Prints the interface language code as one console line.
    SetInfo();

    // The defaults with Korean, printing nothing: where reading an archive starts from.
    static SetInfo archiveDefaults();

    bool operator==(const SetInfo&) const = default;

    LanguageType languageSet = LanguageType::KOREAN;
    MeasureTime hrvMeasureTime = MeasureTime::HRV_3MIN;
    RaceType selectedRace = RaceType::ASIA;
    QString user_name = QStringLiteral("Vantrell");
    // A neutral placeholder: the institution types its own number in the settings.
    QString user_tel = QStringLiteral("000-0000-0000");
    QString serialPath;   // empty: no port chosen
    CommentMode commentMode = CommentMode::COMMENTMODE;
    NoticeMode noticeMode = NoticeMode::COMMENTMODE;
    QString noticeComment = defaultNoticeComment();

    static QString defaultNoticeComment();

private:
    struct Silent {};
    explicit SetInfo(Silent) {}
};

} // namespace tessarin
