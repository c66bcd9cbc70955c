// The result stage on hand-built beat tables: typed beats, counts and shares, the median
// rule's aggregation, the representative beat, the degenerate tables and the trace lines.
#include "Console.h"
#include "PtgDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tessarin::engine::_PTGRESULT;
using tessarin::engine::_PWDATA;
using tessarin::engine::CPtgDsp;
using tessarin::engine::PtgTyping;

// The value the result stage leaves in integer fields it does not compute, such as atoe when no
// valid beat is typed.
constexpr std::int32_t invalidInt = std::numeric_limits<std::int32_t>::min();

// Fills the engine's beat records and beat marks directly, one of each per add, so the result
// stage runs without a signal; run returns the result and keeps the stage's console trace.
struct Table {
    CPtgDsp dsp;
    std::string console;

    // Only the e position varies between beats; with a at 23, atoe is (ePos - 23) x 10 ms, 210 for
    // the default 44.
    void add(std::array<double, 5> amp, int position, int ePos = 44)
    {
        _PWDATA beat{};
        beat.dAmp = amp;
        beat.nPos = {23, 30, 35, 40, ePos};
        beat.dPulse[0] = double(dsp.m_pPwDataDown.size()) + 1; // identifies the beat's windows
        // The negated copy in the last APG entry lets a test check that the representative's APG
        // window comes from the same beat as its pulse window.
        beat.dApg[119] = -beat.dPulse[0];
        dsp.m_pPwDataDown.push_back(beat);
        dsp.m_beatMarks.push_back({position, amp[0], 0, true});
    }
    _PTGRESULT run(PtgTyping typing = PtgTyping::DetailedAndClass)
    {
        _PTGRESULT result{};
        tessarin::ConsoleCapture capture;
        dsp.RunResultStage(result, typing);
        console = capture.text();
        return result;
    }
};

// Detailed type 1, with aging index (b - c - d - e) / a = (-6 - 7) / 10 = -1.3.
constexpr std::array<double, 5> type1 = {10, -6, 1, 2, 4};          // class 0
constexpr std::array<double, 5> type4 = {100, -60, -5, -10, 50};    // class 1
constexpr std::array<double, 5> invalid = {10, -6, 1, 2, 1.5};      // detailed 18, class 7

// Each table here has its last three beats untyped, so six beats give three typed ones, all of
// class 0.
TEST(PtgResultStage, TypesAllButTheLastThreeBeatsAndAggregatesTheDominantClass)
{
    Table table;
    for (int k = 0; k < 6; ++k)
        table.add(type1, 100 + 80 * k);
    const _PTGRESULT r = table.run();
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.DetailedType, 0);
    EXPECT_EQ(table.dsp.m_cntType[0], 3);
    EXPECT_EQ(table.dsp.m_cntDetailedType[0], 3);
    EXPECT_EQ(table.dsp.m_pPwDataDown[3].nDetailedType, 0); // not typed
    EXPECT_DOUBLE_EQ(r.dMeanHrt, 75); // ceil(60000 / 800)
    EXPECT_EQ(r.dtype[0], 100);
    EXPECT_EQ(r.dtype[7], 0);
    EXPECT_EQ(r.dDetailedType[0], 100);
    EXPECT_DOUBLE_EQ(r.PtgInde, -1.3);
    EXPECT_DOUBLE_EQ(r.bpa, -0.6);
    EXPECT_DOUBLE_EQ(r.epa, 0.4);
    EXPECT_EQ(r.atoe, 210); // (44 - 23) x 10 ms
    EXPECT_EQ(r.Age, 24);   // 20 + 9/79 (r + 42), inside 20..29
    EXPECT_EQ(r.nAgeHist[5], 3);
    // The second trace line ends without a newline, so the third follows it directly in the
    // captured text.
    EXPECT_EQ(table.console, "GetMaxMinAgeByType : 20, 29, 0\n"
                             "nTempAge : 24, agecount : 1"
                             "nAge : 5, nAge_Max : 29, nAge_Min : 20\n");
}

TEST(PtgResultStage, ClassSharesLeaveTheInvalidBeatsOutOfTheirDenominator)
{
    Table table;
    // Eight beats leave the first five typed: three type-1, one invalid and one type-4.
    for (const auto& amp : {type1, type1, invalid, type4, type1, type1, type1, type1})
        table.add(amp, 100 + 80 * int(table.dsp.m_pPwDataDown.size()));
    const _PTGRESULT r = table.run();
    // Five typed beats: three of class 0, one of class 1, one invalid.
    EXPECT_DOUBLE_EQ(r.dtype[0], 75);
    EXPECT_DOUBLE_EQ(r.dtype[1], 25);
    // The invalid share is 1 of all five typed beats, while classes 0 and 1 split only the four
    // valid ones, 3 and 1 of 4.
    EXPECT_DOUBLE_EQ(r.dtype[7], 20);
    // Detailed shares sit one below their detailed type: type 1 at 0, type 4 at 3, type 18 at 17,
    // each over all five beats.
    EXPECT_DOUBLE_EQ(r.dDetailedType[0], 60);
    EXPECT_DOUBLE_EQ(r.dDetailedType[3], 20);
    EXPECT_DOUBLE_EQ(r.dDetailedType[17], 20);
    EXPECT_EQ(r.type, 0);
}

TEST(PtgResultStage, RepresentativeBeatIsNearestTheAgingIndexOfTheMedians)
{
    Table table;
    table.add({10, -6, 1, 2, 4}, 100);  // index -1.3
    table.add({10, -7, 1, 2, 4}, 180);  // index -1.4, the sorted median
    table.add({10, -8, 1, 2, 4}, 260);  // index -1.5
    for (int k = 0; k < 3; ++k)
        table.add(type1, 340 + 80 * k);
    const _PTGRESULT r = table.run();
    // One bubble pass turns (-6, -7, -8) into (-7, -8, -6): the "median" b is -8.
    EXPECT_DOUBLE_EQ(r.PtgInde, -1.5);
    EXPECT_EQ(r.dPw[0], 3);      // the third beat's windows
    EXPECT_EQ(r.dAccpw[119], -3);
    EXPECT_EQ(r.dbpParaY, (std::array<double, 5>{10, -8, 1, 2, 4}));
    EXPECT_EQ(r.npParaX, (std::array<std::int32_t, 5>{23, 30, 35, 40, 44}));
}

TEST(PtgResultStage, NoTypedBeatIsNotComputed)
{
    {
        SCOPED_TRACE("three beats: nothing typed, shares 0/0");
        Table table;
        for (int k = 0; k < 3; ++k)
            table.add(type1, 100 + 80 * k);
        const _PTGRESULT r = table.run();
        EXPECT_EQ(r.type, -1);
        EXPECT_EQ(r.Age, -1);
        // With all-zero detailed counts the largest-count rule returns 24, as PtgLargestCount
        // shows, so this is not -1 like type.
        EXPECT_EQ(r.DetailedType, 24);
        // Shares divide zero counts by zero typed beats, giving NaN.
        EXPECT_TRUE(std::isnan(r.dtype[0]) && std::isnan(r.dtype[7]) && std::isnan(r.dDetailedType[0]));
        EXPECT_TRUE(std::isnan(r.PtgInde) && std::isnan(r.bpa));
        EXPECT_EQ(r.atoe, invalidInt);
        EXPECT_EQ(r.nAgeHist, (std::array<std::int32_t, 100>{}));
        EXPECT_EQ(r.dPw[0], 1); // the first beat represents
        EXPECT_EQ(r.dbpParaY, type1);
        EXPECT_EQ(r.dMeanHrt, 0);
    }
    {
        SCOPED_TRACE("two beats: shares over a negative count are -0");
        Table table;
        table.add(type1, 100);
        // Two beats minus the three untyped ones leave a typed count of -1, so a zero count
        // divided by it is -0.
        table.add(type1, 180);
        const _PTGRESULT r = table.run();
        EXPECT_EQ(r.type, -1);
        // -0 compares equal to 0, so only signbit tells them apart.
        EXPECT_EQ(r.dtype[3], 0.0);
        EXPECT_TRUE(std::signbit(r.dtype[3]));
    }
    {
        SCOPED_TRACE("no beat: no representative, cleared values");
        Table table;
        const _PTGRESULT r = table.run();
        EXPECT_EQ(r.type, -1);
        EXPECT_EQ(r.Age, -1);
        EXPECT_EQ(r.dbpParaY, (std::array<double, 5>{}));
        EXPECT_EQ(r.npParaX, (std::array<std::int32_t, 5>{}));
        EXPECT_EQ(r.dPw, (std::array<double, 120>{}));
    }
    {
        SCOPED_TRACE("every typed beat invalid");
        Table table;
        for (int k = 0; k < 6; ++k)
            table.add(invalid, 100 + 80 * k);
        const _PTGRESULT r = table.run();
        EXPECT_EQ(r.type, -1);
        EXPECT_EQ(r.Age, -1);
        // Class 0's share is 0 over zero valid beats, hence NaN, while the invalid share is 3 of 3
        // typed beats.
        EXPECT_TRUE(std::isnan(r.dtype[0]));
        EXPECT_EQ(r.dtype[7], 100);
        EXPECT_EQ(r.atoe, invalidInt);
        EXPECT_EQ(r.dPw[0], 1);
        // rfind at position 0 checks only that the trace starts with these two lines.
        EXPECT_EQ(table.console.rfind("GetMaxMinAgeByType : 70, 89, 6\nnTempAge : 70, agecount : 0", 0), 0u);
    }
}

TEST(PtgResultStage, OlderTypingKeepsTheDetailedTypeAsClassAndCountsOnlyInRange)
{
    Table table;
    for (const auto& amp : {type4, type1, type1, type1, type1})
        table.add(amp, 100 + 80 * int(table.dsp.m_pPwDataDown.size()));
    // Here nType takes the detailed type itself and nDetailedType is left at 0.
    table.run(PtgTyping::DetailedOnly);
    EXPECT_EQ(table.dsp.m_pPwDataDown[0].nType, 4);
    EXPECT_EQ(table.dsp.m_pPwDataDown[0].nDetailedType, 0);
    EXPECT_EQ(table.dsp.m_cntType[4], 1);
    // The second beat's detailed type 1 is counted as class 1.
    EXPECT_EQ(table.dsp.m_cntType[1], 1);
    EXPECT_EQ(table.dsp.m_cntDetailedType, (std::array<std::int32_t, 27>{}));

    Table outOfRange; // detailed type 18 as class: nothing can count it
    for (int k = 0; k < 5; ++k)
        outOfRange.add(invalid, 100 + 80 * k);
    outOfRange.run(PtgTyping::DetailedOnly);
    EXPECT_EQ(outOfRange.dsp.m_pPwDataDown[0].nType, 18);
    // m_cntType has 8 entries, so type 18 reaches none of them.
    EXPECT_EQ(outOfRange.dsp.m_cntType, (std::array<std::int32_t, 8>{}));
}

TEST(PtgAggregation, MeansInModeOneAndTheLowestAgeInAnyOtherMode)
{
    CPtgDsp dsp;
    std::vector<_PWDATA> beats(2);
    beats[0].dAmp = {10, -6, 1, 2, 4};
    beats[1].dAmp = {10, -8, 1, 2, 4};
    for (auto& beat : beats) {
        beat.nPos = {23, 30, 35, 40, 43};
        beat.nType = 0;
        // The aggregation reads each beat's stored aging index, so it is set before the call.
        beat.dAgingIndex = CPtgDsp::FindIndex(beat.dAmp.data());
    }
    _PTGRESULT means{};
    tessarin::ConsoleCapture quiet;
    dsp.SetAPGResult_2011(beats, means, 0, 2, 120, 1);
    EXPECT_EQ(means.atoe, 200); // mean of 2 (43 - 23), times 5
    // Mode 1 averages: bpa is (-0.6 - 0.8) / 2 and PtgInde is (-1.3 - 1.5) / 2.
    EXPECT_DOUBLE_EQ(means.bpa, -0.7);
    EXPECT_DOUBLE_EQ(means.PtgInde, -1.4);
    EXPECT_EQ(means.Age, 24); // only the first running sum maps inside the band
    _PTGRESULT other{};
    // With mode 0 the third argument, 3, comes back as the result's type and the age is 60 rather
    // than a mean.
    dsp.SetAPGResult_2011(beats, other, 3, 2, 120, 0);
    EXPECT_EQ(other.Age, 60);
    EXPECT_EQ(other.type, 3);
}

} // namespace
