/*
 * Tests formatChecked, which fills a printf-style format from the translation tables with a list
 * of FormatArguments: integers, reals, QStrings and C strings under %d, %i, %ld, %f, %@ and %s,
 * with "%n$" positions, widths, precisions and "-" for left alignment. When the format and the
 * arguments do not agree, or a conversion is unknown, the format comes back unchanged and no
 * argument is placed.
 */
#include "LocalizedFormat.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

struct FormatCase {
    const char* format;
    FormatArguments arguments;
    const char* expected;
};

TEST(LocalizedFormatTest, FormatsWhatTheTablesUse)
{
    const FormatCase cases[] = {
        {"Type %d", {3}, "Type 3"},
        {"%i beats, %ld ms", {12, std::int64_t(-800)}, "12 beats, -800 ms"},
        {"%@ (%s)", {QString("Kim"), "07"}, "Kim (07)"},
        {"%.1f%%", {12.345}, "12.3%"},
        {"[%2.1f]", {3.14159}, "[3.1]"},
        {"[%5.2f]", {2.0}, "[ 2.00]"},
        {"%f", {7}, "7.000000"},   // an integer where a real number is asked for
        {"%2$@ %1$@", {QString("a"), QString("b")}, "b a"},
        {"no placeholder", {1}, "no placeholder"},
        {"100%%", {}, "100%"},
        {"[%-4@]", {QString("ab")}, "[ab  ]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatChecked(c.format, c.arguments), c.expected) << c.format;
}

TEST(LocalizedFormatTest, MismatchedTranslationShowsLiterally)
{
    // Each of these gives back the format text exactly as written.
    const FormatCase cases[] = {
        {"%@ is %d", {5, QString("x")}, "%@ is %d"},   // kinds swapped
        {"%d and %d", {1}, "%d and %d"},               // an argument short
        {"%s%s%s%s%s%s%n", {}, "%s%s%s%s%s%s%n"},      // the classic crash text
        {"%x", {255}, "%x"},                           // unknown conversion
        {"%3$d", {1, 2}, "%3$d"},
        {"trailing %", {1}, "trailing %"},
        {"%99999d", {1}, "%99999d"},                   // absurd width
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatChecked(c.format, c.arguments), c.expected) << c.format;
}

TEST(LocalizedFormatTest, DecimalPointInADecimalCommaLocale)
{
    // CommaLocale switches the numbers to a decimal comma for its lifetime; without such a locale
    // installed the test stops with its message.
    testing::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << testing::CommaLocale::kMissing;
    // The point stays under a comma locale, and 0.0257 rounds to "0.03".
    EXPECT_EQ(formatChecked("%.2f", {0.0257}), "0.03");
}

} // namespace
} // namespace tessarin
