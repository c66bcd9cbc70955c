// Where plainAsRichText breaks a text whose lines are bounded by a width as well as by their 80
// columns: here the width is ten characters, so that the breaks can be read off the text.
#include "PlainAsRichText.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

TEST(PlainAsRichTextLines, ALineBreaksBeforeWhatDoesNotFitItsWidth)
{
    const auto tenCharacters = [](QStringView line) { return line.size() <= 10; };
    const struct {
        const char* what;
        QString plain;
        QString lines;
    } cases[] = {
        {"a text that fits", QStringLiteral("Kim Minji"), QStringLiteral("Kim Minji")},
        {"after the space that ends a word", QStringLiteral("Kim Minji Lee"), QStringLiteral("Kim Minji <br>Lee")},
        {"a word wider than a line, between its letters", QString(15, u'W'),
         QString(10, u'W') + QStringLiteral("<br>") + QString(5, u'W')},
        {"spaces past the width begin the next line", QString(10, u'W') + QStringLiteral("\t\tLee"),
         QString(10, u'W') + QStringLiteral("<br>\t\tLee")},
        {"a typed line end starts the count again", QStringLiteral("Kim\nMinjiLeePark"),
         QStringLiteral("Kim\nMinjiLeePa<br>rk")},
        {"markup, measured as typed, not escaped", QStringLiteral("<b>Ki</b> <i>"),
         QStringLiteral("&lt;b&gt;Ki&lt;/b&gt; <br>&lt;i&gt;")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plainAsRichText(c.plain, tenCharacters),
                  QStringLiteral("<p style=\"white-space:pre\">") + c.lines + QStringLiteral("</p>"));
    }
}

} // namespace
} // namespace tessarin
