// The person in the headers of the four result and history screens: a long name in every
// language stands whole or ends with "…" inside its label, never cut through a letter or
// drawn over the gender column, with the whole name as typed in its tool tip; a name typed
// with separate accent marks looks as composed;
// and each screen's first frame after a switch shows the person just selected, in the
// language just chosen.
#include "APGResultViewController.h"
#include "AppFonts.h"
#include "ApgHistoryViewController.h"
#include "Console.h"
#include "DrawnText.h"
#include "HRVResultViewController.h"
#include "HrvHistoryViewController.h"
#include "InterfaceLanguage.h"
#include "LabelInk.h"
#include "Localize.h"
#include "NameForms.h"
#include "ResultScreenTestSupport.h"
#include "StandInScreen.h"
#include "WideTips.h"
#include "WidgetScreenshot.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tessarin::testing {
namespace {

const QString kLongLatinName = QStringLiteral("Anna-Katharina Müller-Lüdenscheidt-Hohenberg");   // 40 letters
const QString kLongHangulName = QStringLiteral("남궁민수아름다운별빛하늘");                          // 12 syllables
const QString kLongKanjiName = QStringLiteral("伊集院静華梨沙絵莉奈");                               // 10 kanji

struct ScreenKind {
    const char* name;
    std::function<std::unique_ptr<ScreenController>(ResultScreenWorld&)> make;
    std::function<QLabel&(ScreenController&)> nameLabel;
    std::function<QLabel&(ScreenController&)> genderLabel;
    std::function<void(ScreenController&)> runLoad;
};

template <typename Screen>
ScreenKind kindOf(const char* name)
{
    return {name, [](ResultScreenWorld& world) { return std::make_unique<Screen>(world.services()); },
            [](ScreenController& screen) -> QLabel& { return static_cast<Screen&>(screen).nameLabel(); },
            [](ScreenController& screen) -> QLabel& { return static_cast<Screen&>(screen).genderLabel(); },
            [](ScreenController& screen) { static_cast<Screen&>(screen).runPendingLoad(); }};
}

const ScreenKind kScreens[] = {
    kindOf<APGResultViewController>("APG result"),
    kindOf<HRVResultViewController>("HRV result"),
    kindOf<ApgHistoryViewController>("APG history"),
    kindOf<HrvHistoryViewController>("HRV history"),
};

class HeaderNameTest : public ::testing::Test {
protected:
    HeaderNameTest()
    {
        ensureCjkFonts();
        world.source.files = {kApgNewest, kHrvMiddle};
        world.source.analyses[kApgNewest] = apgAnalysis(2);
        world.source.analyses[kHrvMiddle] = apgAnalysis(4);
    }
    static void useLanguage(const QString& code) { InterfaceLanguage::use(code); }

    void selectPerson(const QString& name, GanderType gender)
    {
        auto person = std::make_shared<UserInfo>(*world.state.selectedUserInfo);
        person->strName = name;
        person->genderType = gender;
        world.state.selectedUserInfo = person;
    }

    InterfaceLanguage language;
    ConsoleCapture console;
    ResultScreenWorld world;
};

TEST_F(HeaderNameTest, ALongNameStandsWholeOrEndsWithAnEllipsisInsideItsLabel)
{
    for (const ScreenKind& kind : kScreens) {
        for (const char* language : kInterfaceLanguages) {
            useLanguage(QLatin1String(language));
            std::unique_ptr<ScreenController> screen = kind.make(world);
            screen->show();
            for (const QString& name : {kLongLatinName, kLongHangulName, kLongKanjiName, QStringLiteral("Hong Gildong")}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + language + ", " + name.toStdString());
                selectPerson(name, GanderType::Female);
                screen->willAppear();
                kind.runLoad(*screen);
                QLabel& label = kind.nameLabel(*screen);
                const QLabel& gender = kind.genderLabel(*screen);
                EXPECT_EQ(label.text(), name);   // the whole name, for its tool tip
                EXPECT_LE(label.geometry().right(), gender.geometry().left());
                const QImage drawn = label.grab().toImage();
                EXPECT_GT(inkInColumns(drawn, 0, drawn.width() - 1), 0) << "no name drawn";
                // A glyph cut by the label's edge leaves its ink in the last columns.
                EXPECT_EQ(inkAtRightEdge(drawn), 0) << "a letter cut at the edge";
                EXPECT_EQ(gender.text(), localized(QStringLiteral("IDS_STRING_FEMALE")));
                if (name == kLongLatinName && std::string_view(language) == "de")
                    saveScreenshot(*screen, QStringLiteral("long-name-%1-%2").arg(QLatin1String(kind.name), QLatin1String(language)));
            }
            screen->willDisappear();
        }
    }
}

TEST_F(HeaderNameTest, ANameWithSeparateAccentMarksIsDrawnAsItsComposedForm)
{
    const QString composed = QStringLiteral("Nguyễn Thị Ánh Tuyết");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    useLanguage(QStringLiteral("de"));
    for (const ScreenKind& kind : kScreens) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<ScreenController> screen = kind.make(world);
        screen->show();
        const auto drawnName = [&](const QString& name) {
            selectPerson(name, GanderType::Female);
            screen->willAppear();
            kind.runLoad(*screen);
            return kind.nameLabel(*screen).grab().toImage();
        };
        const QImage asComposed = drawnName(composed);
        EXPECT_EQ(drawnName(decomposed), asComposed);
        EXPECT_EQ(kind.nameLabel(*screen).text(), decomposed);   // as typed
        screen->willDisappear();
    }
}

// A name that looks like markup, too long for its label: the tool tip over the label draws the
// whole name as typed, composed, with no markup read and no image it names loaded.
TEST_F(HeaderNameTest, TheToolTipOfANameThatLooksLikeMarkupDrawsItAsTyped)
{
    const QString rest = QStringLiteral(" ") + kLongLatinName;
    useLanguage(QStringLiteral("de"));
    for (const ScreenKind& kind : kScreens) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<ScreenController> screen = kind.make(world);
        screen->show();
        for (const MarkupName& name : kMarkupNames) {
            SCOPED_TRACE(name.drawn.toStdString());
            selectPerson(name.typed + rest, GanderType::Female);
            screen->willAppear();
            kind.runLoad(*screen);
            QLabel& label = kind.nameLabel(*screen);
            ASSERT_EQ(shownToolTip(label, label.rect().center()).toStdString(), (name.drawn + rest).toStdString());
        }
        QToolTip::hideText();
        screen->willDisappear();
    }
}

// Names that 80 letters a line take past an 800-pixel screen, and names that fit one line of a
// tip (WideTips.h): with the screen shown on an 800 x 600 and on a 1600 x 1000 display, in each
// language's tip font, the tool tip over the name in each header stands inside the display and
// draws the whole name; one that fits one line keeps the one-line tip it had.
TEST_F(HeaderNameTest, TheToolTipOfAWideNameStandsWholeOnTheDisplay)
{
    for (const ScreenKind& kind : kScreens) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<ScreenController> screen = kind.make(world);
        screen->show();
        expectNameTipsOnEveryScreen([&](const QString& name) {
            selectPerson(name, GanderType::Female);
            screen->willAppear();
            kind.runLoad(*screen);
            QLabel& label = kind.nameLabel(*screen);
            return ShownName{label, label.rect()};
        });
        screen->willDisappear();
    }
}

// A tab controller's switch, as the main window makes it: the screen is put on show, then
// told that it appears.
void switchTo(QStackedWidget& stack, ScreenController& screen)
{
    stack.setCurrentWidget(&screen);
    screen.willAppear();
}

// Records the text a label has when it is first painted after `arm`.
class FirstPaintedText final : public QObject {
public:
    explicit FirstPaintedText(QLabel& label) : label_(label) { label.installEventFilter(this); }
    void arm()
    {
        armed_ = true;
        text_.reset();
    }
    std::optional<QString> text() const { return text_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (armed_ && watched == &label_ && event->type() == QEvent::Paint) {
            text_ = label_.text();
            armed_ = false;
        }
        return false;
    }

private:
    QLabel& label_;
    bool armed_ = false;
    std::optional<QString> text_;
};

TEST_F(HeaderNameTest, AScreensFirstFrameShowsThePersonJustSelected)
{
    for (const ScreenKind& kind : kScreens) {
        SCOPED_TRACE(kind.name);
        QStackedWidget stack;
        stack.resize(kResultDesignSize);
        auto* before = new StandInScreen(&stack);
        std::unique_ptr<ScreenController> owned = kind.make(world);
        ScreenController& screen = *owned;
        stack.addWidget(before);
        stack.addWidget(&screen);
        stack.show();

        useLanguage(QStringLiteral("en"));
        selectPerson(QStringLiteral("Anna Schmidt"), GanderType::Male);
        switchTo(stack, screen);
        kind.runLoad(screen);
        QCoreApplication::processEvents();
        stack.setCurrentWidget(before);
        screen.willDisappear();
        QCoreApplication::processEvents();

        useLanguage(QStringLiteral("zh-Hans"));
        selectPerson(QStringLiteral("王秀英"), GanderType::Female);
        world.state.selectedResults.clear();
        FirstPaintedText name(kind.nameLabel(screen));
        FirstPaintedText gender(kind.genderLabel(screen));
        name.arm();
        gender.arm();
        switchTo(stack, screen);
        // The frame the switch brings, before the delayed fill.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ASSERT_TRUE(name.text().has_value());
        ASSERT_TRUE(gender.text().has_value());
        EXPECT_EQ(*name.text(), QStringLiteral("王秀英"));
        EXPECT_EQ(*gender.text(), localized(QStringLiteral("IDS_STRING_FEMALE")));
        EXPECT_EQ(*gender.text(), QStringLiteral("女"));
        stack.removeWidget(&screen);
        screen.setParent(nullptr);
    }
}

} // namespace
} // namespace tessarin::testing
