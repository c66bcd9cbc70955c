#pragma once
// One stored measurement as its sample file's name tells it, and the cache of its analysis.
//
// Sample-file names: "a" count "b" person "c" yyyyMMdd "d" HHmm "e" index "f." extension,
// e.g. "a22500b7c20240305d0910e2f.ptg"; the date is local time, Gregorian, ASCII digits;
// the index runs from 1 per person, each recording one more than the highest before it, and
// a recording's files share it (PPGResultManager.h).
// The extensions "ptg" (pulse), "int" (intervals) and "ini" (note) hold none of the
// letters a..f, so a name splits into exactly seven pieces.
#include "PPGResult.h"
#include "SettingEnums.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tessarin {

class PPGResultInfo {
public:
    // Never fails: a piece that is missing or does not parse leaves its field at the
    // default (3-minute HRV, person -1, the current time, index -1). A local time that the
    // clock skipped is the next one that exists (LocalTime.h).
    explicit PPGResultInfo(const QString& fileName);

    MeasureMode measureMode = MeasureMode::HRVMode_3MIN;
    std::int64_t userNO = -1;
    QString filename;      // as listed, no folder part
    QDateTime resultTime;  // to the minute
    std::int64_t resultIndex = -1;
    std::optional<PPGResult> ppgResult;   // the analysis, once a caller stored it

    // "2024-03-05 09:10 - 45sec" (English "Mar-05-2024 09:10", German "05-März-2024 09:10").
    QString listTitle(LanguageType language) const;
    // "2024-03-05 09:10(2)".
    QString indexedTitle(LanguageType language) const;
    // The same in the language of the shared settings.
    QString listTitle() const;
    QString indexedTitle() const;

    // The text after the last ".", e.g. "ptg"; empty when the name has none.
    QString extension() const;
    // The name with another extension: the note "….ini" of the pulse file "….ptg".
    QString fileNameWithExtension(const QString& extension) const;

    // The operator's note (ResultNote.cpp). Only a pulse file ("….ptg") has one.
    QString noteFileName() const;
    // Nothing when there is no readable note; the reason goes to the console.
    std::optional<QString> loadComment() const;
    // Replaces the note in one step. False, with the reason in `error` and on the console,
    // when it could not be saved; the earlier note then stays as it was.
    [[nodiscard]] bool saveComment(const QString& text, QString* error = nullptr) const;

    // The name a new sample file gets.
    static QString sampleFileName(std::int64_t sampleCount, std::int64_t userNO, const QDateTime& time,
                                  std::int64_t index, const QString& extension);
    // "b7c": the piece every file name of person 7 holds.
    static QString personMarker(std::int64_t userNO);
};

using PPGResultList = std::vector<std::shared_ptr<PPGResultInfo>>;

// The date part of both titles, in local time.
QString resultDateText(const QDateTime& time, LanguageType language);
// The same rule for a day without its time (birth dates, days of the backup window); empty
// for a date that is not valid.
QString resultDayText(const QDate& date, LanguageType language);

// Newest first, stable. The running index grows with every recording of a person, so a higher
// index is the later measurement whatever the names' local times say (the clocks go back in
// autumn, a machine may have run on another zone): the latest recording comes before every
// earlier one with an index. A time of the repeated autumn hour that would come before the measurement of the
// index below it is read as its second showing. Equal indexes go by time; a name without an
// index (none below 1) goes in by its time, after indexed ones of the same time.
void sortNewestFirst(PPGResultList& results);

} // namespace tessarin
