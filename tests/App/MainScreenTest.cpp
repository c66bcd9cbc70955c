// The main screen's buttons (mode stored, screen changed), the exit confirmation and the
// images each language gives the screen.
#include "Application.h"
#include "LetterboxFrame.h"
#include "MainTabViewController.h"
#include "MainViewController.h"
#include "MainWindowController.h"
#include "NamedImage.h"
#include "QvHoverNSButton.h"
#include "SetInfo.h"
#include "ShellTestCase.h"
#include "TabIdentifiers.h"

#include <QDir>
#include <QImage>
#include <QLabel>

namespace tessarin {
namespace {

// Each test gets a freshly built and shown Application that is made from the base fixture's
// services, and the helpers below reach its tab controller and main screen.
class MainScreenTest : public testing::ShellTestCase {
protected:
    void SetUp() override
    {
        ShellTestCase::SetUp();
        // The base SetUp runs first because services() comes from the base fixture, and the
        // Application is built from it.
        application = std::make_unique<Application>(services());
        application->show();
    }
    void TearDown() override
    {
        // The application is destroyed before the base TearDown so that it never outlives the
        // fixture state it was built from.
        application.reset();
        ShellTestCase::TearDown();
    }

    MainTabViewController& tabs() const { return application->tabs(); }
    MainViewController& mainScreen() const
    {
        // The screen registered under kMainTab is assumed to be a MainViewController, and the
        // static_cast does not check this.
        return *static_cast<MainViewController*>(tabs().screen(tabs::kMainTab));
    }
    // A button click moves to another tab, so each case that clicks must first select the main tab
    // again.
    void backToMain() const { tabs().selectTab(tabs::kMainTab); }

    std::unique_ptr<Application> application;
};

TEST_F(MainScreenTest, MeasurementButtonsStoreTheModeAndOpenThePeopleScreen)
{
    // hrvTime is the HRV time setting in force at the click, button picks which of the screen's
    // buttons is clicked, and mode is the measure mode the click must store.
    struct Case {
        MeasureTime hrvTime;
        view::QvHoverNSButton& (MainViewController::*button)() const;
        MeasureMode mode;
    };
    // The APG button stores APGMode whatever the HRV time setting is. The HRV button follows the
    // setting: HRV_5MIN gives HRVMode_5MIN and HRV_3MIN gives HRVMode_3MIN.
    const Case cases[] = {
        {MeasureTime::HRV_5MIN, &MainViewController::btnApg, MeasureMode::APGMode},
        {MeasureTime::HRV_3MIN, &MainViewController::btnApg, MeasureMode::APGMode},
        {MeasureTime::HRV_5MIN, &MainViewController::btnHrv, MeasureMode::HRVMode_5MIN},
        {MeasureTime::HRV_3MIN, &MainViewController::btnHrv, MeasureMode::HRVMode_3MIN},
    };
    for (const Case& c : cases) {
        // The previous case's click left the people screen selected.
        backToMain();
        // The mode is preset to a value other than the expected one, so the check below proves
        // that the click wrote it. For example, when APGMode is expected, the preset is
        // HRVMode_5MIN.
        state->masureMode = c.mode == MeasureMode::APGMode ? MeasureMode::HRVMode_5MIN : MeasureMode::APGMode;
        state->setInfo->hrvMeasureTime = c.hrvTime;
        (mainScreen().*c.button)().click();
        EXPECT_EQ(state->masureMode, c.mode);
        EXPECT_EQ(tabs().selectedIdentifier(), tabs::kUserInfoTab);
    }
}

// The mode is fixed when the button is clicked. Changing the setting from 5 to 3 minutes
// afterwards and returning to the main screen still leaves HRVMode_5MIN.
TEST_F(MainScreenTest, ALaterSettingChangeLeavesTheStoredModeAlone)
{
    state->setInfo->hrvMeasureTime = MeasureTime::HRV_5MIN;
    mainScreen().btnHrv().click();
    state->setInfo->hrvMeasureTime = MeasureTime::HRV_3MIN;
    backToMain();
    EXPECT_EQ(state->masureMode, MeasureMode::HRVMode_5MIN);
}

TEST_F(MainScreenTest, SetupButtonOpensTheSettingsScreen)
{
    mainScreen().btnSetup().click();
    EXPECT_EQ(tabs().selectedIdentifier(), tabs::kSetupTab);
}

TEST_F(MainScreenTest, ExitAsksAndCancelLeavesEverythingAsItWas)
{
    state->masureMode = MeasureMode::HRVMode_3MIN;
    // The answer indexes the alert's button titles, so 1 picks "Cancel" from {"OK", "Cancel"}.
    alerts.answer(1);
    mainScreen().btnExit().click();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].messageText, QString());
    EXPECT_EQ(alerts.shown()[0].informativeText, "Do you want to exit ??");
    EXPECT_EQ(alerts.shown()[0].buttonTitles, (QStringList{"OK", "Cancel"}));
    EXPECT_TRUE(application->window().isVisible());
    EXPECT_EQ(tabs().selectedIdentifier(), tabs::kMainTab);
    EXPECT_EQ(state->masureMode, MeasureMode::HRVMode_3MIN);
    EXPECT_EQ(terminations, 0);
}

TEST_F(MainScreenTest, ExitWithOKTerminatesWithoutFurtherPrompts)
{
    // Answer 0 picks "OK", the first button title.
    alerts.answer(0);
    application->window().close();   // the window's own close button
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(application->window().isVisible());
    // The second close shows no second alert and adds no second termination, so the count stays at
    // 1.
    application->window().close();   // ending the application closes it once more
    EXPECT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(terminations, 1);
}

TEST_F(MainScreenTest, ButtonsDoNothingOnAScreenOutsideTheTabController)
{
    // This screen is built straight from the state and belongs to no tab controller. Its clicks
    // must neither store a mode nor show the exit alert.
    MainViewController alone(*state);
    state->masureMode = MeasureMode::HRVMode_3MIN;
    alone.btnApg().click();
    alone.btnExit().click();
    EXPECT_EQ(state->masureMode, MeasureMode::HRVMode_3MIN);
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(MainScreenTest, TheWindowHoldsTheDesignSizeCentredInAnyLargerArea)
{
    EXPECT_EQ(application->window().frame().minimumSize(), QSize(1366, 768));
    EXPECT_GE(application->window().frame().size().width(), 1366);
    EXPECT_EQ(application->window().windowTitle(), "Tessarin");
    struct Case {
        QRect area;
        QRect content;
    };
    // The content keeps its design ratio and is centred. A 2000x768 area has 634 spare columns, so
    // x is 317. A 1920x1200 area scales by 1920/1366, so the height is 1079 and y is 60. The
    // content is never shrunk, so a 1000x500 area gives x = (1000-1366)/2 = -183 and y = -134.
    const Case cases[] = {
        {{0, 0, 1366, 768}, {0, 0, 1366, 768}},
        {{0, 0, 2732, 1536}, {0, 0, 2732, 1536}},
        {{0, 0, 2000, 768}, {317, 0, 1366, 768}},
        {{0, 0, 1366, 1000}, {0, 116, 1366, 768}},
        {{0, 0, 1920, 1200}, {0, 60, 1920, 1079}},
        {{0, 0, 1000, 500}, {-183, -134, 1366, 768}},   // never below the design size
    };
    for (const Case& c : cases)
        EXPECT_EQ(letterboxRect(c.area), c.content) << c.area.width() << "x" << c.area.height();
}

TEST_F(MainScreenTest, EveryLanguageNamesAllButtonImagesAndTheBackgroundExists)
{
    EXPECT_FALSE(view::imagePath(kMainBackgroundImage).isEmpty());
    for (const QString code : {"ko", "en", "zh-Hans", "ja", "de"}) {
        useLanguage(code);
        backToMain();
        // willAppear is called directly so that the screen picks up the images of the language
        // just chosen before they are checked.
        mainScreen().willAppear();
        for (view::QvHoverNSButton* button : {&mainScreen().btnApg(), &mainScreen().btnHrv(),
                                              &mainScreen().btnSetup(), &mainScreen().btnExit()}) {
            EXPECT_FALSE(button->originalBackgroundImage().isNull()) << code.toStdString() << " " << button->objectName().toStdString();
            EXPECT_FALSE(button->hoverBackgroundImage().isNull()) << code.toStdString() << " " << button->objectName().toStdString();
            // With a transparent colour, only the button images are seen.
            EXPECT_EQ(button->originalBackgroundColor(), QColor(Qt::transparent));
        }
        EXPECT_FALSE(mainScreen().background().isNull());
    }
    useLanguage("ko");
    // The language code goes after the image name and before a "_down" suffix.
    EXPECT_EQ(localized("main_btn_apg"), "main_btn_apg_ko");
    EXPECT_EQ(localized("main_btn_apg_down"), "main_btn_apg_ko_down");
}

// What the operator sees, in two languages; saved for review when TESSARIN_SCREENSHOT_DIR
// names a folder. The two must differ where the localized button labels are.
TEST_F(MainScreenTest, ScreenshotsInKoreanAndGerman)
{
    // Going to the settings tab and back makes the main screen appear again in the new language
    // before the whole window is grabbed.
    const auto shoot = [this](const QString& code) {
        useLanguage(code);
        tabs().selectTab(tabs::kSetupTab);
        backToMain();
        QImage shot = application->window().grab().toImage();
        const QString folder = qEnvironmentVariable("TESSARIN_SCREENSHOT_DIR");
        // The environment variable decides whether the shot is saved. When it is unset or empty,
        // the image is only compared.
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            shot.save(QDir(folder).filePath("main-screen-" + code + ".png"));
        }
        return shot;
    };
    const QImage korean = shoot("ko");
    const QImage german = shoot("de");
    ASSERT_FALSE(korean.isNull());
    // The images must be the same size before a difference between them means anything.
    ASSERT_EQ(korean.size(), german.size());
    EXPECT_NE(korean, german);
    // The APG button's face is painted over the dark background.
    const QRect apg = mainScreen().btnApg().geometry();
    // The point lies halfway across the APG button and 20 pixels below its top. It is mapped into
    // window coordinates because the grab covers the whole window.
    const QPoint inside = mainScreen().mapTo(&application->window(), apg.topLeft() + QPoint(apg.width() / 2, 20));
    EXPECT_GT(QColor(korean.pixel(inside)).lightness(), 200);
}

} // namespace
} // namespace tessarin
