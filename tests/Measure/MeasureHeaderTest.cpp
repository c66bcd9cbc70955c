// The person in the measurement screen's header: a long name in German, Korean and Japanese
// stands whole or ends with "…" inside its panel, never cut through a letter or drawn over the
// gender, and its tool tip draws the whole name as typed; a name typed with separate accent
// marks is drawn as its composed form is.
#include "AppFonts.h"
#include "DrawnText.h"
#include "FittedLabel.h"
#include "InterfaceLanguage.h"
#include "LabelInk.h"
#include "MeasureScreenFixture.h"
#include "NameForms.h"
#include "WideTips.h"
#include "WidgetScreenshot.h"

#include <QLabel>
#include <QToolTip>

namespace tessarin::measuretest {
namespace {

using testing::inkAtRightEdge;
using testing::inkInColumns;

class MeasureHeaderTest : public MeasureScreenTest {
protected:
    static void useLanguage(const QString& code) { testing::InterfaceLanguage::use(code); }

    // The screen shown for a person of this name, with a port that opens nothing.
    MeasureViewController& showPerson(const QString& name, GanderType gender)
    {
        auto person = std::make_shared<UserInfo>(*state.selectedUserInfo);
        person->strName = name;
        person->genderType = gender;
        state.selectedUserInfo = person;
        return showScreen(MeasureMode::APGMode, "/dev/null");
    }

    testing::InterfaceLanguage language;
};

TEST_F(MeasureHeaderTest, ALongNameStandsWholeOrEndsWithAnEllipsisBeforeTheGender)
{
    ensureCjkFonts();
    const QString names[] = {
        QStringLiteral("Maximilian-Alexander Schwarzenberg-Württemberg-Hohenlohe"),
        QStringLiteral("Wolfgangmaximiliansohnderwürttembergerlandesgrafen"),
        QString(30, u'W'),
        QStringLiteral("남궁민수아름다운별빛하늘바다구름"),   // 16 syllables
        QStringLiteral("Hana Kim"),
    };
    screen->resize(1366, 768);
    screen->show();
    for (const char* language : {"de", "ko", "ja"}) {
        useLanguage(QLatin1String(language));
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(language) + ", " + name.toStdString());
            MeasureViewController& measure = showPerson(name, GanderType::Female);
            QLabel& label = *measure.lbName();
            QLabel& gender = *measure.lbGender();
            EXPECT_EQ(label.text(), name);   // the whole name, for its tool tip
            EXPECT_LE(label.geometry().right(), gender.geometry().left());
            const QImage drawn = label.grab().toImage();
            EXPECT_GT(inkInColumns(drawn, 0, drawn.width() - 1), 0) << "no name drawn";
            EXPECT_EQ(inkAtRightEdge(drawn), 0) << "a letter cut at the edge";
            EXPECT_EQ(gender.text(), text("IDS_STRING_FEMALE"));
            const QImage genderDrawn = gender.grab().toImage();
            EXPECT_GT(inkInColumns(genderDrawn, 0, genderDrawn.width() - 1), 0) << "no gender drawn";
            if (name == names[0] || name == names[3])
                testing::saveScreenshot(measure, QStringLiteral("measure-long-name-%1-%2")
                                                      .arg(QLatin1String(language), name == names[0] ? "latin" : "hangul"));
        }
        screen->willDisappear();
    }
    // A name that fits is drawn at the label's own size.
    useLanguage(QStringLiteral("de"));
    const auto* fitted = dynamic_cast<view::FittedLabel*>(showPerson(QStringLiteral("Hana Kim"), GanderType::Female).lbName());
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->shownText().font, fitted->font());
    EXPECT_EQ(fitted->shownText().text, QStringLiteral("Hana Kim"));
}

TEST_F(MeasureHeaderTest, ANameWithSeparateAccentMarksIsDrawnAsItsComposedForm)
{
    const QString composed = QStringLiteral("Nguyễn Thị Ánh Tuyết");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    ASSERT_NE(decomposed, composed);
    screen->resize(1366, 768);
    screen->show();
    useLanguage(QStringLiteral("de"));
    const QImage asComposed = showPerson(composed, GanderType::Female).lbName()->grab().toImage();
    MeasureViewController& measure = showPerson(decomposed, GanderType::Female);
    EXPECT_EQ(measure.lbName()->grab().toImage(), asComposed);
    // At this size Qt's layout composes the marks by itself, so the pixels alone would not
    // tell a label that leaves them separate: the text it draws must be the composed one.
    const auto* fitted = dynamic_cast<view::FittedLabel*>(measure.lbName());
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->shownText().text, composed);
    EXPECT_EQ(measure.lbName()->text(), decomposed);   // as typed
    EXPECT_EQ(state.selectedUserInfo->strName, decomposed);
}

// Names that 80 letters a line take past an 800-pixel screen, and names that fit one line of a
// tip (testing::expectNameTipsOnEveryScreen): with the screen on an 800 x 600 and on a
// 1600 x 1000 display, in each language's tip font, the tool tip over the name stands inside the
// display and draws the whole name; one that fits one line keeps the one-line tip it had.
TEST_F(MeasureHeaderTest, TheToolTipOfAWideNameStandsWholeOnTheDisplay)
{
    ensureCjkFonts();
    screen->resize(1366, 768);
    screen->show();
    testing::expectNameTipsOnEveryScreen([&](const QString& name) {
        QLabel& label = *showPerson(name, GanderType::Female).lbName();
        return testing::ShownName{label, label.rect()};
    });
}

// A name that looks like markup, too long for the header: the tool tip over it draws the whole
// name as typed, composed, with no markup read and no image it names loaded.
TEST_F(MeasureHeaderTest, TheToolTipOfANameThatLooksLikeMarkupDrawsItAsTyped)
{
    const QString rest = QStringLiteral(" Maximilian-Alexander Schwarzenberg-Württemberg-Hohenlohe");
    screen->resize(1366, 768);
    screen->show();
    useLanguage(QStringLiteral("de"));
    for (const testing::MarkupName& name : testing::kMarkupNames) {
        SCOPED_TRACE(name.drawn.toStdString());
        QLabel& label = *showPerson(name.typed + rest, GanderType::Female).lbName();
        ASSERT_EQ(testing::shownToolTip(label, label.rect().center()).toStdString(), (name.drawn + rest).toStdString());
    }
    QToolTip::hideText();
}

} // namespace
} // namespace tessarin::measuretest
