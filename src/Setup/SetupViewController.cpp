/*
 * Runs the settings screen, whose controls edit the shared SetInfo that live() reaches through
 * state_. willAppear keeps a copy in setInfo_, fills the controls from the live settings and
 * installs the key monitor, and willDisappear removes it. The function keys write straight into
 * the live settings. clickSave builds an edited copy from the live settings and the controls, and
 * makes it live only once the archive is written. clickCancel copies setInfo_ back, so it also
 * drops what the keys changed.
 */
#include "SetupViewController.h"

#include "AlertHelpers.h"
#include "Console.h"
#include "CustomPopUpButton.h"
#include "DataContainerSingleton.h"
#include "LanguageSwitch.h"
#include "Localize.h"
#include "NamedImage.h"
#include "QvHoverNSButton.h"
#include "SettingsArchive.h"
#include "TabIdentifiers.h"
#include "VirtualKeyCodes.h"

#include <QLineEdit>

#include <algorithm>
#include <string>

namespace tessarin {
namespace {

// The language pop-up's items, in the order of the language codes.
const QStringList kLanguageTitles{QStringLiteral("한국어"), QStringLiteral("English"), QStringLiteral("简体中文"),
                                  QStringLiteral("日本語"), QStringLiteral("Deutsch")};
// Pop-up index 0 is ASIA and 1 is WEST; fillControls and clickSave both rely on this order.
const QStringList kRaceTitles{QStringLiteral("ASIA"), QStringLiteral("WEST")};

// Uses the localized image under the key for the normal state and the same key plus "_down" for
// the pressed state, e.g. "setup_btn_save" and "setup_btn_save_down".
void setImages(view::QvHoverNSButton& button, const char* imageKey)
{
    const QString key = QLatin1String(imageKey);
    button.setBackground(QColor(Qt::transparent), localized(key), localized(key + QStringLiteral("_down")));
}

} // namespace

SetupViewController::SetupViewController(DataContainerSingleton& state, QWidget* parent)
    : ScreenController(parent),
      state_(state),
      monitor_([this](const QKeyEvent& event) {
          // A key the table has no code for, such as a modifier, never reaches keyDown.
          if (const auto code = virtualKeyCode(event))
              keyDown(*code);
      })
{
    // The order of allCases becomes the pop-up index: langKey_ at index i is the code shown by the
    // i-th language title.
    for (const LanguageType language : allCases<LanguageType>())
        langKey_.append(QString::fromLatin1(rawValue(language).data()));
    for (const MeasureTime time : allCases<MeasureTime>())
        measureTime_.push_back(int(rawValue(time)));
    buildViews();
}

SetupViewController::~SetupViewController() = default;

// state_.setInfo must point to a SetInfo before any method here runs; every read and write of the
// settings goes through it.
SetInfo& SetupViewController::live() const
{
    return *state_.setInfo;
}

void SetupViewController::willAppear()
{
    // Taken before anything else changes the live settings, so Cancel can restore exactly the
    // state the screen opened with.
    setInfo_ = live();
    background_ = view::namedImage(localized(QStringLiteral("setup_page")));
    setImages(*btnCancel_, "setup_btn_cancel");
    setImages(*btnSave_, "setup_btn_save");
    setImages(*btnExecl_, "setup_btn_excel");
    refreshCaptions();
    fillControls();
    update();
    // Installed last and removed in willDisappear, so the function keys act only while this screen
    // is shown.
    monitor_.install();
}

void SetupViewController::willDisappear()
{
    monitor_.remove();
}

void SetupViewController::fillControls()
{
    const SetInfo& settings = live();

    languagesPopup_->clear();
    languagesPopup_->addItemsWithTitles(kLanguageTitles);
    // The interface language; a code that is none of the five shows the language setting.
    qsizetype language = langKey_.indexOf(Localize::currentLanguage());
    // If neither the interface language nor the language setting is one of the codes, the index
    // stays at -1.
    if (language < 0)
        language = langKey_.indexOf(QString::fromLatin1(rawValue(settings.languageSet).data()));
    languagesPopup_->setCurrentIndex(int(language));

    measureTimePopup_->clear();
    QStringList minutes;
    for (const int time : measureTime_)
        minutes.append(QStringLiteral("%1 min").arg(time));
    measureTimePopup_->addItemsWithTitles(minutes);
    // Matches the stored raw minutes against the list; a value that is not listed selects index
    // -1.
    const auto shown = std::find(measureTime_.begin(), measureTime_.end(), int(rawValue(settings.hrvMeasureTime)));
    measureTimePopup_->setCurrentIndex(shown == measureTime_.end() ? -1 : int(shown - measureTime_.begin()));

    refPopup_->clear();
    refPopup_->addItemsWithTitles(kRaceTitles);
    // The race's raw value is used directly as the pop-up index.
    refPopup_->setCurrentIndex(int(rawValue(settings.selectedRace)));

    tfUserName_->setText(settings.user_name);
    tfUserTel_->setText(settings.user_tel);
}

void SetupViewController::keyDown(int keyCode)
{
    // The code is printed before any handling, so keys that do nothing are logged too.
    consoleLine(std::to_string(keyCode));
    // Read from the language setting, not from the interface language.
    const bool korean = live().languageSet == LanguageType::KOREAN;
    switch (keyCode) {
    case kVirtualKeyF5:
        performWindowLink(QLatin1String(tabs::kSerialWindowLink));
        break;
    case kVirtualKeyF6:
        if (korean)
            toggleNoticeMode();
        break;
    case kVirtualKeyF7:
        if (korean)
            askForNoticeComment();
        break;
    case kVirtualKeyF8:
        showModeAlert(QString::fromUtf8(kInputModeAlert));
        // Set after the modal alert closes. Like every key here, it changes the live settings,
        // which Save keeps and Cancel undoes.
        live().commentMode = CommentMode::INPUTMODE;
        break;
    case kVirtualKeyF9:
        showModeAlert(QString::fromUtf8(kAutomaticModeAlert));
        live().commentMode = CommentMode::COMMENTMODE;
        break;
    default:
        break;
    }
}

void SetupViewController::toggleNoticeMode()
{
    // Flips between the two modes; the alert names the mode being switched to.
    if (live().noticeMode == NoticeMode::NoticeMODE) {
        showModeAlert(QString::fromUtf8(kCommentModeAlert));
        live().noticeMode = NoticeMode::COMMENTMODE;
    } else {
        showModeAlert(QString::fromUtf8(kNoticeModeAlert));
        live().noticeMode = NoticeMode::NoticeMODE;
    }
}

void SetupViewController::askForNoticeComment()
{
    // The editor starts with the current text. Only OK replaces it, and an emptied text is stored
    // as typed.
    const auto [accepted, text] = askForText(QString(), QString::fromUtf8(kNoticePrompt), live().noticeComment);
    if (accepted)
        live().noticeComment = text;
}

void SetupViewController::showModeAlert(const QString& text)
{
    tellAlert(QString(), text);
}

void SetupViewController::selectedLanguage()
{
    // A new language takes effect with Save.
}

void SetupViewController::clickExecl()
{
    performWindowLink(QLatin1String(tabs::kExcelWindowLink));
}

void SetupViewController::clickCancel()
{
    // Restores the snapshot from willAppear, then leaves for the main tab.
    live() = setInfo_;
    selectTab(QLatin1String(tabs::kMainTab));
}

void SetupViewController::clickSave()
{
    // The edits go into a copy first: a save that cannot be written changes neither the
    // settings in effect nor the interface language, and the screen keeps what was typed.
    SetInfo edited = live();
    QString languageCode;
    // An index outside langKey_ leaves both the language setting and languageCode untouched, so
    // the interface language stays as it is.
    if (const int index = languagesPopup_->currentIndex(); index >= 0 && index < langKey_.size()) {
        languageCode = langKey_.at(index);
        // A code that does not parse falls back to KOREAN.
        edited.languageSet = fromRawValue<LanguageType>(languageCode.toStdString()).value_or(LanguageType::KOREAN);
    }
    // Any index other than 0 or 1 keeps the current race.
    if (const int index = refPopup_->currentIndex(); index == 0 || index == 1)
        edited.selectedRace = index == 0 ? RaceType::ASIA : RaceType::WEST;
    // Only a listed value of 5 gives HRV_5MIN; every other listed value gives HRV_3MIN.
    if (const int index = measureTimePopup_->currentIndex(); index >= 0 && std::size_t(index) < measureTime_.size())
        edited.hrvMeasureTime = measureTime_[std::size_t(index)] == 5 ? MeasureTime::HRV_5MIN : MeasureTime::HRV_3MIN;
    edited.user_name = tfUserName_->text();
    edited.user_tel = tfUserTel_->text();

    // The archive is written before the live settings change. On failure the screen stays put with
    // its edits.
    if (!saveSettingsArchive(edited)) {
        showSaveFailure();
        return;
    }
    live() = edited;
    // The interface language changes only after a successful save, and only when a pop-up choice
    // was read.
    if (!languageCode.isEmpty()) {
        Localize::setCurrentLanguage(languageCode);
        applyInterfaceLanguage(languageCode);
    }
    selectTab(QLatin1String(tabs::kMainTab));
}

void SetupViewController::showSaveFailure()
{
    tellAlert(QString(), localized(QStringLiteral("IDS_SETUP_SAVE_FAIL")));
}

} // namespace tessarin
