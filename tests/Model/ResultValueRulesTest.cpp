// The value rules every result screen, page and workbook row shares: tables over their
// inputs, with every band edge, both sides of the balance reference and non-finite values.
#include "CommaLocale.h"
#include "Localize.h"
#include "ResultValueRules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tessarin::result {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ResultValueRulesTest, BalanceBandAtEveryEdgeOnBothSidesOfTheReference)
{
    struct Case {
        double ratioScore;
        std::int32_t band;
    };
    const Case cases[] = {
        {0, 2},     {50, 2},    {50.01, 1}, {100, 1},  {100.5, 0}, {150, 0},
        {199.9, 0}, {200, 2},   {250, 2},   {250.5, 1}, {300, 1},  {300.5, 0},
        {350, 0},   {kNaN, -1}, {kInf, -1}, {-kInf, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(balanceBand(c.ratioScore), c.band) << c.ratioScore;
}

TEST(ResultValueRulesTest, BalanceBandPositionOnABarOf300)
{
    struct Case {
        double ratioScore;
        double percent;
    };
    const Case cases[] = {
        {150, 5.0 / 300 * 100},
        {100, 34.0},
        {75, (102 + 98 * 0.5) / 300 * 100},
        {50, 100.0},
        {200, 100.0},
        {0, 202.0 / 300 * 100},
        {250, 202.0 / 300 * 100},
        {350, 5.0 / 300 * 100},
        {25, (202 + 98 * 0.5) / 300 * 100},   // below the reference, moving to the end as u grows
        {225, (202 + 98 * 0.5) / 300 * 100},  // above it, moving to the end as u shrinks
        {120, (5 + 95 * 0.6) / 300 * 100},
        {160, (5 - 95 * 0.2) / 300 * 100},    // beyond 150: not clamped
    };
    for (const Case& c : cases)
        EXPECT_NEAR(balanceBandPosition(c.ratioScore, 300), c.percent, 1e-9) << c.ratioScore;
}

TEST(ResultValueRulesTest, BalanceBandPositionOfNothingIsNotANumber)
{
    for (double score : {kNaN, kInf, -kInf})
        EXPECT_TRUE(std::isnan(balanceBandPosition(score, 300))) << score;
    for (double extent : {0.0, -10.0, kNaN})
        EXPECT_TRUE(std::isnan(balanceBandPosition(100, extent))) << extent;
}

TEST(ResultValueRulesTest, IndexBarScaleJudgesTheScoreBeforeTruncating)
{
    struct Case {
        double score;
        int bar;
    };
    const Case cases[] = {
        {2, 1},    {3.9, 1},   {40, 20},    {40.5, 25}, {41.9, 26},  {98, 97},
        {100, 100}, {0, 0},    {-3.5, -1},  {kNaN, 0},  {kInf, 0},   {-kInf, 0},
        {1e300, std::numeric_limits<int>::max()}, {-1e300, std::numeric_limits<int>::min() / 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexBarScale(c.score), c.bar) << c.score;
}

TEST(ResultValueRulesTest, ApgScoreLevelThresholds)
{
    struct Case {
        double score;
        const char* key;
    };
    const Case cases[] = {
        {29.9, "IDS_APGRPT_SCORE_LOW"},     {30, "IDS_APGRPT_SCORE_NORMAL"},
        {69.99, "IDS_APGRPT_SCORE_NORMAL"}, {70, "IDS_APGRPT_SCORE_HIGH"},
        {-kInf, "IDS_APGRPT_SCORE_LOW"},    {kNaN, "IDS_APGRPT_SCORE_HIGH"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apgScoreLevel(c.score), QString::fromLatin1(c.key)) << c.score;
}

TEST(ResultValueRulesTest, ScoresRoundOnceWithHalvesToEven)
{
    struct Case {
        double score;
        const char* text;
    };
    const Case cases[] = {
        {42.3, "42"}, {42.0, "42"}, {42.5, "42"}, {43.5, "44"}, {43.0, "43"}, {97.6, "98"},
        {-0.3, "0"},  {kNaN, ""},   {kInf, ""},   {-kInf, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scoreText(c.score), QString::fromLatin1(c.text)) << c.score;
}

TEST(ResultValueRulesTest, ShownNumbers)
{
    EXPECT_EQ(numberText("%02.f", 72.4), "72");
    EXPECT_EQ(numberText("%02.f", 61.6), "62");
    EXPECT_EQ(numberText("%02.f", 5), "05");
    EXPECT_EQ(numberText("%02.f", -0.2), "00");
    EXPECT_EQ(numberText("%2.1f%%", 12.34), "12.3%");
    EXPECT_EQ(numberText("%2.1f%%", 0), "0.0%");
    EXPECT_EQ(numberText("%2.1f%%", -0.01), "0.0%");
    EXPECT_EQ(numberText("%2.1f%%", kNaN), "");
    // A long number is written whole, never cut at a buffer's end.
    for (double big : {1e70, -1e70}) {
        std::array<char, 128> whole{};
        std::snprintf(whole.data(), whole.size(), "%.f", big);
        EXPECT_EQ(numberText("%.f", big), QString::fromLatin1(whole.data())) << big;
    }
    EXPECT_EQ(heartRateText(-1), "");
    EXPECT_EQ(heartRateText(kNaN), "");
    EXPECT_EQ(heartRateText(72.4), "72");
    EXPECT_EQ(countText(3), "03");
    EXPECT_EQ(countText(0), "00");
    EXPECT_EQ(countText(123), "123");
    EXPECT_EQ(countText(-1), "");
}

TEST(ResultValueRulesTest, ShownNumbersKeepTheirPointWhenTheProcessNumbersAreGerman)
{
    testing::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << testing::CommaLocale::kMissing;
    // The wave-type share of the APG screen and page, a history label's number, a score.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"%2.1f%%", 30.2, "30.2%"}, {"%2.1f%%", 28.0, "28.0%"}, {"%2.1f%%", -0.01, "0.0%"},
        {"%.2f", 8.36, "8.36"},     {"%.2f", -1.0, "-1.00"},    {"%.f", 42.5, "42"},
        {"%02.f", 5.0, "05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.format, c.value), QString::fromLatin1(c.text)) << c.format << " " << c.value;
    EXPECT_EQ(scoreText(97.6), "98");
}

TEST(ResultValueRulesTest, StateTextListsInEveryLanguage)
{
    for (const QString code : {"ko", "en", "zh-Hans", "ja", "de"}) {
        Localize::setCurrentLanguage(code);
        const QStringList spectral = spectralStateTexts();
        const QStringList index = indexStateTexts();
        const QStringList balance = balanceTexts();
        ASSERT_EQ(spectral.size(), 5);
        ASSERT_EQ(index.size(), 5);
        ASSERT_EQ(balance.size(), 3);
        EXPECT_EQ(spectral[0], localized("IDS_TYPE_FG_STR"));
        EXPECT_EQ(spectral[4], localized("IDS_TYPE_A_STR"));
        EXPECT_EQ(index[0], index[1]);
        EXPECT_EQ(index[4], localized("IDS_DTITLE_VERYHIGH"));
        for (const QString& text : spectral + index + balance)
            EXPECT_FALSE(text.startsWith("IDS_")) << code.toStdString() << ": " << text.toStdString();
        EXPECT_EQ(stateText(spectral, -1), "");
        EXPECT_EQ(stateText(spectral, 5), "");
        EXPECT_EQ(stateText(balance, 2), localized("IDS_DTITLE_BAL"));
        EXPECT_EQ(balanceText(kNaN), "");
        EXPECT_EQ(balanceText(250), localized("IDS_DTITLE_BAL"));
    }
    Localize::resetCurrentLanguageToDefault();
}

} // namespace
} // namespace tessarin::result
