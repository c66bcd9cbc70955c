// A typed text as a tool tip shows it, made plain by plainAsRichText: on a 1600 x 1000 screen
// (this suite's offscreen screen), inside the screen wherever the mouse rests, on as many lines
// as it needs, every character drawn inside the tip and in its order, its spaces kept, nothing
// in it read as markup.
#include "LongTexts.h"
#include "PlainAsRichText.h"
#include "TextComposition.h"
#include "ToolTipOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>
#include <gtest/gtest.h>

namespace tessarin {
namespace {

using testing::hangulSyllables;
using testing::repeatedTo;

TEST(PlainAsRichTextTip, ATipShowsTheWholeTextWithinTheScreenInEveryScript)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1600, 1000)) << "the suite's screen";
    const struct {
        const char* what;
        QString text;
        int leastLines;
    } cases[] = {
        {"300 Latin letters and spaces",
         repeatedTo(QStringLiteral("María del Carmen Fernández  de Córdoba "), 300), 2},
        {"the widest Latin letters", repeatedTo(QStringLiteral("WMWMWMWMWM "), 300), 2},
        {"one word of 300 letters", repeatedTo(QStringLiteral("Wolfeschlegelsteinhausenbergerdorff"), 300), 2},
        {"150 Hangul syllables without a space", hangulSyllables(150), 2},
        {"a name that looks like markup", QStringLiteral("<b>Kim</b> &lt; <img src=x>  Lee"), 1},
        {"a short name with its spaces", QStringLiteral(" Kim  Lee "), 1},
    };
    for (const auto& c : cases) {
        const QString text = composedForDrawing(c.text);
        for (const QPoint at : {QPoint(10, 10), screen.center(), QPoint(1590, 990)}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
            QToolTip::showText(at, plainAsRichText(text));
            const testing::ShownTip tip = testing::shownTip();
            ASSERT_TRUE(tip.shown);
            EXPECT_TRUE(tip.screen.contains(tip.geometry)) << tip.geometry.x() << "," << tip.geometry.y() << " "
                                                           << tip.geometry.width() << "x" << tip.geometry.height();
            EXPECT_EQ(tip.lines.join(QString()).toStdString(), text.toStdString()) << tip.lines.join(u'|').toStdString();
            EXPECT_EQ(tip.runsOutside, 0);
            EXPECT_GE(tip.lines.size(), c.leastLines);
            QToolTip::hideText();
        }
    }
}

} // namespace
} // namespace tessarin
