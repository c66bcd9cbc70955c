// The settings screen: what Save stores and a restart reads back (the language with the font
// and Qt's own words that follow it), what Cancel undoes, the language pop-up, and a save that
// cannot be written.
#include "AppFonts.h"
#include "CustomPopUpButton.h"
#include "DataFolder.h"
#include "QtDialogWords.h"
#include "QvHoverNSButton.h"
#include "SettingsArchive.h"
#include "SetupScreenFixture.h"
#include "WidgetScreenshot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>

namespace tessarin::setuptest {
namespace {

// What the operator does on the form: pop-up choices by item and typed texts.
void chooseItem(view::CustomPopUpButton& popup, int index)
{
    // Edits the settings screen as an operator would, through chooseItem and typeText, then
    // presses Save or Cancel and checks three places: the live SetInfo held by the shared state,
    // the archive at setupFilePath as read back by a freshly built DataContainerSingleton, and the
    // interface language with its font and Qt's dialog words. Save returns to the main tab only
    // once the archive is written, and Cancel restores the live settings taken when the screen
    // appeared. Alerts are answered by the fixture's scripted runner, so tests queue answers
    // before the key or click that shows one.
    popup.setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, the signal for a user's choice, so it is
    // emitted by hand to make the screen react as to a real pick.
    emit popup.activated(index);
}

void typeText(QLineEdit& field, const QString& text)
{
    // Selecting everything first makes insert replace the whole text instead of adding to it.
    field.selectAll();
    field.insert(text); // as typing does: textEdited, not a programmatic setText
}

TEST_F(SetupScreenTest, EveryFieldIsSavedAndReadBackAfterARestart)
{
    struct Case {
        int language;
        LanguageType languageSet;
        const char* code;
        int minutes;
        MeasureTime time;
        int race;
        RaceType raceType;
    };
    // Pop-up indices follow the item order checked in the next test (0 Korean, 1 English, 2
    // Chinese, 3 Japanese, 4 German), and the rows alternate minutes and race so that each round
    // changes the values the round before saved.
    const Case cases[] = {
        {4, LanguageType::GERMANY, "de", 1, MeasureTime::HRV_5MIN, 1, RaceType::WEST},
        {0, LanguageType::KOREAN, "ko", 0, MeasureTime::HRV_3MIN, 0, RaceType::ASIA},
        {2, LanguageType::CHINESE, "zh-Hans", 1, MeasureTime::HRV_5MIN, 0, RaceType::ASIA},
        {3, LanguageType::JAPANESE, "ja", 0, MeasureTime::HRV_3MIN, 1, RaceType::WEST},
        {1, LanguageType::ENGLISH, "en", 1, MeasureTime::HRV_5MIN, 1, RaceType::WEST},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The umlaut and quotes test the round trip through the archive, and the round number
        // keeps each round's texts distinct.
        const QString name = QStringLiteral("Klinik Süd %1 \"Nord\"").arg(round);
        const QString tel = QStringLiteral("+49 30 1234-%1").arg(round);
        ++round;
        showSettings();
        chooseItem(screen->languagesPopup(), c.language);
        chooseItem(screen->measureTimePopup(), c.minutes);
        chooseItem(screen->refPopup(), c.race);
        typeText(screen->tfUserName(), name);
        typeText(screen->tfUserTel(), tel);
        // The round counter is already incremented here, so the first round stores /dev/ttyUSB1.
        live().serialPath = QStringLiteral("/dev/ttyUSB%1").arg(round); // as the serial-port window saves it
        // F8 before Save makes every round store INPUTMODE and shows one notice per round, which
        // the final count relies on.
        pressKey(Qt::Key_F8);
        screen->btnSave().click();
        EXPECT_EQ(selectedTab(), tabs::kMainTab);
        // Save applies the chosen language to the interface at once.
        EXPECT_EQ(Localize::currentLanguage(), QLatin1String(c.code));
        EXPECT_EQ(QApplication::font().families(), interfaceFontFamilies(QLatin1String(c.code)));
        testing::expectQtDialogsIn(QLatin1String(c.code));   // Qt's own words too, English again last

        // A restart: the shared state reads the archive anew, a new screen shows it.
        DataContainerSingleton restarted(setupFilePath());
        // A new state built from the same path stands for a restart and reads only what the
        // archive holds.
        const SetInfo& stored = *restarted.setInfo;
        EXPECT_EQ(stored.languageSet, c.languageSet);
        EXPECT_EQ(stored.hrvMeasureTime, c.time);
        EXPECT_EQ(stored.selectedRace, c.raceType);
        EXPECT_EQ(stored.user_name, name);
        EXPECT_EQ(stored.user_tel, tel);
        EXPECT_EQ(stored.serialPath, live().serialPath);
        EXPECT_EQ(stored.commentMode, CommentMode::INPUTMODE);
        // Comparing the whole struct shows that no field was lost or altered on the way through
        // the archive.
        EXPECT_EQ(stored, live());

        MainTabViewController otherTabs;
        // A second tab controller and screen on the restarted state; willAppear fills the controls
        // from it, and willDisappear below closes the pairing.
        auto* again = new SetupViewController(restarted);
        otherTabs.addTab(QLatin1String(tabs::kSetupTab), again);
        again->willAppear();
        EXPECT_EQ(again->languagesPopup().currentIndex(), c.language);
        EXPECT_EQ(again->measureTimePopup().currentIndex(), c.minutes);
        EXPECT_EQ(again->refPopup().currentIndex(), c.race);
        EXPECT_EQ(again->tfUserName().text(), name);
        EXPECT_EQ(again->tfUserTel().text(), tel);
        again->willDisappear();
    }
    // Five rounds, five F8 notices, and no other alert from Save.
    EXPECT_EQ(alerts.shown().size(), std::size(cases)); // the F8 notices only
}

TEST_F(SetupScreenTest, TheControlsShowTheFixedItemsAndTheLiveSettings)
{
    // Both set to the second items, so each pop-up must show index 1.
    live().hrvMeasureTime = MeasureTime::HRV_5MIN;
    live().selectedRace = RaceType::WEST;
    live().user_name = QStringLiteral("Hanbit Clinic");
    live().user_tel = QStringLiteral("02-555-0100");
    showSettings();
    const auto items = [](const QComboBox& popup) {
        QStringList titles;
        for (int i = 0; i < popup.count(); ++i)
            titles.append(popup.itemText(i));
        return titles;
    };
    // The item order here fixes the indices that chooseItem uses in the other tests.
    EXPECT_EQ(items(screen->languagesPopup()),
              (QStringList{"한국어", "English", "简体中文", "日本語", "Deutsch"}));
    EXPECT_EQ(items(screen->measureTimePopup()), (QStringList{"3 min", "5 min"}));
    EXPECT_EQ(items(screen->refPopup()), (QStringList{"ASIA", "WEST"}));
    EXPECT_EQ(screen->measureTimePopup().currentIndex(), 1);
    EXPECT_EQ(screen->refPopup().currentIndex(), 1);
    EXPECT_EQ(screen->tfUserName().text(), "Hanbit Clinic");
    EXPECT_EQ(screen->tfUserTel().text(), "02-555-0100");
    EXPECT_FALSE(screen->background().isNull());
    EXPECT_FALSE(screen->btnSave().originalBackgroundImage().isNull());
    EXPECT_FALSE(screen->btnExecl().hoverBackgroundImage().isNull());
}

TEST_F(SetupScreenTest, TheLanguagePopUpShowsTheInterfaceLanguageNotTheSetting)
{
    // The setting says German while the interface runs in Japanese, and the pop-up must follow the
    // interface (index 3).
    live().languageSet = LanguageType::GERMANY;
    Localize::setCurrentLanguage(QStringLiteral("ja"));
    showSettings();
    EXPECT_EQ(screen->languagesPopup().currentIndex(), 3);

    // A stored code that is none of the five: the item of the language setting.
    tabs->selectTab(QLatin1String(tabs::kMainTab));
    // Writes an unsupported code straight into the user defaults under the current-language key;
    // the assertion below confirms that Localize reads it back.
    QSettings defaults(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessarin"),
                       QStringLiteral("Tessarin"));
    defaults.setValue(QLatin1String(kLCLCurrentLanguageKey), QStringLiteral("fr"));
    defaults.sync();
    ASSERT_EQ(Localize::currentLanguage(), "fr");
    showSettings();
    // With "fr" not among the five items, the pop-up falls back to the language setting, German at
    // index 4.
    EXPECT_EQ(screen->languagesPopup().currentIndex(), 4);
}

TEST_F(SetupScreenTest, CancelUndoesEverythingSinceTheScreenAppeared)
{
    live().languageSet = LanguageType::KOREAN;
    live().serialPath = QStringLiteral("/dev/ttyUSB0");
    const SetInfo before = live();
    showSettings();
    chooseItem(screen->languagesPopup(), 4);
    chooseItem(screen->measureTimePopup(), 1);
    chooseItem(screen->refPopup(), 1);
    typeText(screen->tfUserName(), QStringLiteral("Changed"));
    typeText(screen->tfUserTel(), QStringLiteral("999"));
    // Three answers in order: the F8 notice, the F6 notice and the F7 prompt with a new notice
    // text.
    alerts.answer(0).answer(0).answer(0, QStringLiteral("새 안내 문구"));
    pressKey(Qt::Key_F8);
    pressKey(Qt::Key_F6);
    pressKey(Qt::Key_F7);
    // A change made by another window while the screen is open must be undone by Cancel too.
    live().serialPath = QStringLiteral("/dev/pts/7"); // the serial-port window's Save
    ASSERT_NE(live(), before);

    screen->btnCancel().click();
    EXPECT_EQ(live(), before);
    EXPECT_EQ(selectedTab(), tabs::kMainTab);
    EXPECT_EQ(Localize::currentLanguage(), "en");
    // Cancel writes no archive at all.
    EXPECT_FALSE(QFile::exists(setupFilePath()));

    // Shown again, the controls come from the live settings, not from the cancelled edits.
    showSettings();
    // Index 1 is English, the interface language, not the Korean setting at index 0.
    EXPECT_EQ(screen->languagesPopup().currentIndex(), 1);
    EXPECT_EQ(screen->measureTimePopup().currentIndex(), 0);
    EXPECT_EQ(screen->refPopup().currentIndex(), 0);
    EXPECT_EQ(screen->tfUserName().text(), before.user_name);
    EXPECT_EQ(screen->tfUserTel().text(), before.user_tel);
}

TEST_F(SetupScreenTest, AFailedSaveSaysSoAndKeepsTheEditsOnTheScreen)
{
    // A folder where the archive should be: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(setupFilePath()));
    // The snapshot lets the check below show that a failed save leaves the live settings
    // untouched.
    const SetInfo before = live();
    showSettings();
    chooseItem(screen->languagesPopup(), 4);
    chooseItem(screen->measureTimePopup(), 1);
    typeText(screen->tfUserName(), QStringLiteral("Praxis Dr. Weber"));
    // One answer, for the failure notice.
    alerts.answer(0);
    screen->btnSave().click();

    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].informativeText, localized(QStringLiteral("IDS_SETUP_SAVE_FAIL")));
    EXPECT_EQ(alerts.shown()[0].buttonTitles, QStringList{"OK"});
    // After the failure the screen stays up with every edit in place.
    EXPECT_EQ(selectedTab(), tabs::kSetupTab);
    EXPECT_EQ(screen->languagesPopup().currentIndex(), 4);
    EXPECT_EQ(screen->measureTimePopup().currentIndex(), 1);
    EXPECT_EQ(screen->tfUserName().text(), "Praxis Dr. Weber");
    EXPECT_EQ(live(), before);
    EXPECT_EQ(Localize::currentLanguage(), "en");

    // Once the archive can be written, the same Save stores the edits.
    ASSERT_TRUE(QDir(setupFilePath()).removeRecursively());
    // The same click, with the edits still on screen, now writes them, shows no further alert and
    // applies German.
    screen->btnSave().click();
    EXPECT_EQ(selectedTab(), tabs::kMainTab);
    EXPECT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(readSettingsArchive(setupFilePath())->user_name, "Praxis Dr. Weber");
    EXPECT_EQ(Localize::currentLanguage(), "de");
}

TEST_F(SetupScreenTest, TheExcelButtonOpensOneBackupWindow)
{
    showSettings();
    screen->btnExecl().click();
    // The second click makes no new window; the count below stays at 1.
    screen->btnExecl().click();
    EXPECT_EQ(excelWindowsMade, 1);
    ASSERT_NE(tabs->windowLinks().openWindow(QLatin1String(tabs::kExcelWindowLink)), nullptr);
    EXPECT_TRUE(tabs->windowLinks().openWindow(QLatin1String(tabs::kExcelWindowLink))->isVisible());
    EXPECT_EQ(selectedTab(), tabs::kSetupTab);
}

TEST_F(SetupScreenTest, TheCaptionsFollowTheInterfaceLanguage)
{
    for (const char* code : {"en", "ko", "zh-Hans", "ja", "de"}) {
        // The language is set before the screen is shown, so its captions are built in that
        // language.
        Localize::setCurrentLanguage(QLatin1String(code));
        live().user_name = QStringLiteral("Hanbit Medical Center");
        live().user_tel = QStringLiteral("02-555-0100");
        showSettings();
        QStringList captions;
        // Every label's text is gathered, so a caption is found wherever it sits on the screen.
        for (const QLabel* label : screen->findChildren<QLabel*>())
            captions.append(label->text());
        EXPECT_TRUE(captions.contains(localized(QStringLiteral("IDS_SETUP_TITLE")))) << code;
        EXPECT_TRUE(captions.contains(localized(QStringLiteral("IDS_SETUP_USER_TEL")))) << code;
        testing::saveScreenshot(*tabs, QStringLiteral("setup_screen_") + QLatin1String(code));
        // Back to the main tab so the next showSettings shows the screen anew.
        tabs->selectTab(QLatin1String(tabs::kMainTab));
    }
}

} // namespace
} // namespace tessarin::setuptest
