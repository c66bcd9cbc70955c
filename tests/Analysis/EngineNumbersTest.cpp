/*
 * Tests three small engine helpers against fixed expectations: toInt32 over a table of doubles,
 * the console capture that collects printed text and then restores the sink set before it, and
 * fixedDecimal against the text snprintf gives for "%f".
 */
#include "Console.h"
#include "EngineNumbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

using tessarin::engine::toInt32;

TEST(EngineNumbers, ToInt32TruncatesTowardZeroAndMarksInvalidValues)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The 32-bit minimum doubles as the invalid mark. So -2147483648.0, though it fits exactly, is
    // expected as invalid, just like values out of range, the infinities and NaN.
    constexpr std::int32_t invalid = std::numeric_limits<std::int32_t>::min();
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {0.0, 0},           {-0.0, 0},           {2.9, 2},
        {-2.9, -2},         {0.9999, 0},         {-0.5, 0},
        {2147483647.0, 2147483647},              {2147483647.9, 2147483647},
        {-2147483648.0, invalid},                {-2147483648.9, invalid},
        {2147483648.0, invalid},                 {-2147483649.0, invalid},
        {1e300, invalid},   {-1e300, invalid},   {inf, invalid},
        {-inf, invalid},    {std::nan(""), invalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toInt32(c.value), c.expected) << "value " << c.value;
}

TEST(Console, CaptureCollectsExactTextAndRestoresThePreviousSink)
{
    std::string outer;
    tessarin::setConsoleSink([&](std::string_view t) { outer.append(t); });
    {
        tessarin::ConsoleCapture capture;
        tessarin::consolePrintf("dbpPTGData %d", 7);
        tessarin::consoleLine("free memory");
        // No separator goes between the two writes; only consoleLine adds the newline, so the
        // capture holds the exact concatenation.
        EXPECT_EQ(capture.text(), "dbpPTGData 7free memory\n");
    }
    // This is written after the capture's scope ends, so it reaches outer only if the capture put
    // back the sink that was set before it.
    tessarin::consoleWrite("after");
    EXPECT_EQ(outer, "after");
    // outer is a local captured by reference; resetting keeps later tests from writing through
    // that reference after this test returns.
    tessarin::resetConsoleSink();
}

TEST(Console, FixedDecimalIsPrintfsFixedText)
{
    // This suite's process keeps the "C" locale, where printf's "%f" is the reference.
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,     -0.0,     48.5,     115.56,   0.0000004, 0.0000005, 0.0000015, -2.5e-7,
                             1e20,    -1e-300,  DBL_MAX,  -DBL_MAX, DBL_TRUE_MIN, inf,    -inf,      std::nan(""),
                             -std::nan("")};
    for (const double value : values) {
        // 400 bytes cover the longest case: -DBL_MAX in "%f" is a sign, 309 integer digits, a
        // point and six decimals.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", value);
        EXPECT_EQ(tessarin::fixedDecimal(value), expected);
    }
}
