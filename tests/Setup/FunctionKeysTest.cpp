// The settings screen's function keys, pressed as the window system delivers them: each
// acts once per press although the application-wide monitor sees every press several times,
// F6 and F7 act only with the Korean language setting, and nothing acts while the screen is
// hidden.
#include "Alert.h"
#include "QvHoverNSButton.h"
#include "SetupScreenFixture.h"
#include "VirtualKeyCodes.h"

#include <QWindow>

namespace tessarin::setuptest {
namespace {

// Drives the settings screen with presses handed synchronously to the window system through the
// fixture's pressKey, so each press reaches the focused field first and then climbs through its
// parents while application-wide filters see it along the way. Each test checks three traces of a
// press: the alerts recorded by the scripted runner, the key-code lines captured from the console,
// and the live SetInfo. ModeKeyCase pairs a key with the console line and notice text it must
// produce. A last plain test pins the table that virtualKeyCode maps Qt keys to.
struct ModeKeyCase {
    int key;
    const char* line;
    const char* alert;
};

TEST_F(SetupScreenTest, EachModeKeyShowsItsNoticeOncePerPressAndSetsTheMode)
{
    // Korean is set so that F6 acts at all, and both modes start as COMMENTMODE so the first F8
    // and F6 each have a mode to switch away from.
    live().languageSet = LanguageType::KOREAN;
    live().noticeMode = NoticeMode::COMMENTMODE;
    live().commentMode = CommentMode::COMMENTMODE;
    showSettings();
    // The rows run in order on shared state: F8 sets INPUTMODE, F9 returns to COMMENTMODE, and the
    // two F6 rows toggle the notice mode there and back, each notice naming the mode just entered.
    const ModeKeyCase cases[] = {
        {Qt::Key_F8, "100\n", "Result Comment User Input Mode!"},
        {Qt::Key_F9, "101\n", "Result Comment Automatic Input Mode!"},
        {Qt::Key_F6, "97\n", "Notice Mode"},
        {Qt::Key_F6, "97\n", "Comment Mode"},
    };
    // Row i holds the modes expected after cases[i], so both arrays must keep the length and order
    // of cases.
    const CommentMode commentAfter[] = {CommentMode::INPUTMODE, CommentMode::COMMENTMODE, CommentMode::COMMENTMODE,
                                        CommentMode::COMMENTMODE};
    const NoticeMode noticeAfter[] = {NoticeMode::COMMENTMODE, NoticeMode::COMMENTMODE, NoticeMode::NoticeMODE,
                                      NoticeMode::COMMENTMODE};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].alert);
        // Counting from the alerts already shown and clearing the console checks each press alone;
        // demanding exactly one more alert catches a press acted on once per monitor delivery.
        const std::size_t shown = alerts.shown().size();
        clearConsole();
        pressKey(cases[i].key);
        ASSERT_EQ(alerts.shown().size(), shown + 1);
        const platform::RecordedAlert& alert = alerts.shown().back();
        // A notice puts its text only in the informative text, with an empty message, warning
        // style, one OK button and no accessory.
        EXPECT_EQ(alert.messageText, QString());
        EXPECT_EQ(alert.informativeText, QString::fromUtf8(cases[i].alert));
        EXPECT_EQ(alert.alertStyle, platform::AlertStyle::Warning);
        EXPECT_EQ(alert.buttonTitles, QStringList{"OK"});
        EXPECT_FALSE(alert.hasAccessory);
        // The console line is the press's key code and a newline, for F8 the 100 listed in the
        // key-code table below.
        EXPECT_EQ(consoleText(), cases[i].line);
        EXPECT_EQ(live().commentMode, commentAfter[i]);
        EXPECT_EQ(live().noticeMode, noticeAfter[i]);
    }
}

TEST_F(SetupScreenTest, F7AsksForTheNoticeTextWithTheKoreanPrompt)
{
    live().languageSet = LanguageType::KOREAN;
    live().noticeComment = QStringLiteral("기존 문구");
    showSettings();
    // One scripted answer per F7 press, used in order: Cancel with a text that must be dropped, OK
    // with a two-line text, then OK with an empty text.
    alerts.answer(1, QStringLiteral("취소된 문구")).answer(0, QStringLiteral("새 문구\n둘째 줄")).answer(0, QString());

    pressKey(Qt::Key_F7);
    ASSERT_EQ(alerts.shown().size(), 1u);
    const platform::RecordedAlert& prompt = alerts.shown()[0];
    // Byte for byte as the service staff know it, "문구을" included.
    EXPECT_EQ(prompt.informativeText.toUtf8(),
              QByteArray("\xED\x94\x84\xEB\xA6\xB0\xED\x8A\xB8\xEC\x8B\x9C \xED\x91\x9C\xEC\x8B\x9C\xED\x95\xA0 "
                         "\xEC\x95\x88\xEB\x82\xB4 \xEB\xAC\xB8\xEA\xB5\xAC\xEC\x9D\x84 "
                         "\xEC\x9E\x85\xEB\xA0\xA5\xED\x95\x98\xEC\x84\xB8\xEC\x9A\x94."));
    EXPECT_EQ(prompt.messageText, QString());
    EXPECT_EQ(prompt.buttonTitles, (QStringList{"OK", "Cancel"}));
    // The prompt's entry field opens on the stored notice text.
    EXPECT_EQ(prompt.entryText, "기존 문구");
    EXPECT_EQ(live().noticeComment, "기존 문구"); // Cancel

    pressKey(Qt::Key_F7);
    EXPECT_EQ(live().noticeComment, "새 문구\n둘째 줄");
    pressKey(Qt::Key_F7);
    EXPECT_EQ(live().noticeComment, QString()); // OK with an empty text
    // Three presses, three prompts, and each press printed F7's code 98 once.
    EXPECT_EQ(alerts.shown().size(), 3u);
    EXPECT_EQ(consoleText(), "98\n98\n98\n");
}

TEST_F(SetupScreenTest, F6AndF7DoNothingOutsideKorean)
{
    for (const LanguageType language : {LanguageType::ENGLISH, LanguageType::CHINESE, LanguageType::JAPANESE,
                                        LanguageType::GERMANY}) {
        live().languageSet = language;
        // The snapshot is taken after the language is set, so the comparison below shows that F6
        // and F7 changed nothing else.
        const SetInfo before = live();
        showSettings();
        clearConsole();
        pressKey(Qt::Key_F6);
        pressKey(Qt::Key_F7);
        EXPECT_TRUE(alerts.shown().empty());
        EXPECT_EQ(live(), before);
        EXPECT_EQ(consoleText(), "97\n98\n"); // the key codes are printed all the same
        // Leaving for the main tab lets the next round's showSettings show the screen anew under
        // the next language.
        tabs->selectTab(QLatin1String(tabs::kMainTab));
    }
}

TEST_F(SetupScreenTest, F5OpensOneSerialPortWindowAndRaisesItAfterwards)
{
    showSettings();
    pressKey(Qt::Key_F5);
    // The link factory registered by the fixture counts each window it makes.
    EXPECT_EQ(serialWindowsMade, 1);
    // openWindow finds the window still open for the link; non-null means the first F5 left it
    // open.
    QWidget* window = tabs->windowLinks().openWindow(QLatin1String(tabs::kSerialWindowLink));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // With the window still open, a second F5 makes no new one, so the count stays at 1, though
    // the console prints 96 for both presses.
    pressKey(Qt::Key_F5);
    EXPECT_EQ(serialWindowsMade, 1);
    EXPECT_EQ(consoleText(), "96\n96\n");

    // Closed, the next F5 opens a new one.
    window->close();
    // Pending deferred deletions run before the next F5, which then makes a second window, as the
    // count of 2 shows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pressKey(Qt::Key_F5);
    EXPECT_EQ(serialWindowsMade, 2);
}

TEST_F(SetupScreenTest, APressSentStraightToAWidgetActsOnceAsItClimbsToTheWindow)
{
    showSettings();
    // Not accepted by the field, the press goes on to the screen, the tab controller and the
    // window, each through the application's event filters.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // Sent straight to the field rather than through the window system, the press still passes
    // filters at each level it climbs, yet it must yield one alert and one console line.
    QCoreApplication::sendEvent(&screen->tfUserName(), &press);
    EXPECT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(consoleText(), "100\n");
}

// Presses the Return key in the alert, as an operator answering it with the keyboard would,
// while the press that brought the alert is still on its way to the parents.
class KeyboardAnsweredAlerts final : public platform::AlertRunner {
public:
    // Installs itself as the alert runner and keeps the one it replaced; the destructor puts that
    // one back, so the fixture's runner returns after the test.
    explicit KeyboardAnsweredAlerts(QWindow* window) : window_(window), previous_(install(this)) {}
    ~KeyboardAnsweredAlerts() override { install(previous_); }

    int run(platform::Alert&) override
    {
        ++shown;
        using Delivery = QWindowSystemInterface::SynchronousDelivery;
        // Return is pressed while the alert is still running, so the application monitor sees a
        // key that came from inside the alert before the F9 press has finished climbing.
        QWindowSystemInterface::handleKeyEvent<Delivery>(window_, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QWindowSystemInterface::handleKeyEvent<Delivery>(window_, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        // Answers as if Return chose the first button.
        return platform::kAlertFirstButtonReturn;
    }

    // Counts how often an alert was run.
    int shown = 0;

private:
    QWindow* window_;
    AlertRunner* previous_;
};

TEST_F(SetupScreenTest, KeysPressedInsideTheAlertDoNotRepeatThePressThatShowedIt)
{
    showSettings();
    // The runner must send its Return to the same window that pressKey uses, so that both presses
    // take the same path.
    KeyboardAnsweredAlerts keyboard(tabs->windowHandle());
    pressKey(Qt::Key_F9);
    EXPECT_EQ(keyboard.shown, 1);
    // Return's code 36 is printed after F9's 101, but the alert ran only once, so the key inside
    // the alert did not repeat F9.
    EXPECT_EQ(consoleText(), "101\n36\n");
    // A second F9 shows a second alert, so the earlier press still in flight blocks nothing later.
    pressKey(Qt::Key_F9);
    EXPECT_EQ(keyboard.shown, 2);
}

TEST_F(SetupScreenTest, HeldKeysModifiersAndAHiddenScreenDoNothing)
{
    showSettings();
    // An auto-repeated press is ignored entirely and prints no code.
    pressKey(Qt::Key_F8, Qt::NoModifier, /*autoRepeat=*/true);
    // Shift alone has no key code and prints nothing; Shift with A prints A's code 0 but acts on
    // nothing, which is the one "0" line.
    pressKey(Qt::Key_Shift, Qt::ShiftModifier);
    pressKey(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(consoleText(), "0\n");

    // Cancel returns to the main tab and stops the screen's monitoring.
    screen->btnCancel().click();
    ASSERT_EQ(selectedTab(), tabs::kMainTab);
    EXPECT_FALSE(screen->isMonitoring());
    clearConsole();
    pressKey(Qt::Key_F8);
    pressKey(Qt::Key_F5);
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(serialWindowsMade, 0);
    // With the screen hidden, no code is printed and F8 leaves commentMode at the COMMENTMODE it
    // would otherwise change.
    EXPECT_EQ(consoleText(), "");
    EXPECT_EQ(live().commentMode, CommentMode::COMMENTMODE);
}

TEST(VirtualKeyCodes, KeysHaveTheCodesOfThatKeyboard)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<int> code;
    };
    // Modifiers leave function keys alone (Shift and Control with F5 still give 96), but the
    // keypad modifier changes digits: 1 is 18 and keypad 1 is 83.
    const Case cases[] = {
        {Qt::Key_F1, {}, 122},  {Qt::Key_F2, {}, 120}, {Qt::Key_F3, {}, 99},  {Qt::Key_F4, {}, 118},
        {Qt::Key_F5, {}, 96},   {Qt::Key_F6, {}, 97},  {Qt::Key_F7, {}, 98},  {Qt::Key_F8, {}, 100},
        {Qt::Key_F9, {}, 101},  {Qt::Key_F10, {}, 109}, {Qt::Key_F11, {}, 103}, {Qt::Key_F12, {}, 111},
        {Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier, 96},
        {Qt::Key_A, {}, 0},     {Qt::Key_Z, {}, 6},    {Qt::Key_1, {}, 18},   {Qt::Key_Exclam, Qt::ShiftModifier, 18},
        {Qt::Key_0, {}, 29},    {Qt::Key_Return, {}, 36}, {Qt::Key_Escape, {}, 53}, {Qt::Key_Space, {}, 49},
        {Qt::Key_1, Qt::KeypadModifier, 83}, {Qt::Key_Enter, Qt::KeypadModifier, 76},
        {Qt::Key_Period, Qt::KeypadModifier, 65}, {Qt::Key_Left, Qt::KeypadModifier, 123},
        {Qt::Key_Shift, Qt::ShiftModifier, std::nullopt}, {Qt::Key_Control, {}, std::nullopt},
        {Qt::Key_unknown, {}, std::nullopt}, {Qt::Key_VolumeUp, {}, std::nullopt},
    };
    // Comparing optionals tells a key with no code, such as Control, apart from A, whose code is
    // 0.
    for (const Case& c : cases)
        EXPECT_EQ(virtualKeyCode(c.key, c.modifiers), c.code) << std::hex << c.key;
}

} // namespace
} // namespace tessarin::setuptest
