/*
 * Tests the geometry helpers behind the graph views with plain vectors and layout structs, so no
 * widget is drawn. autoYRange picks a vertical range from values, and slotX and valueY map a slot
 * or a value onto an area. scrollDataRuns splits a scroll or sweep series into polylines, and
 * lineX, lineY, lineGraphRuns and lineGraphMarkers place the line graph. Values that are not
 * finite break runs. In the line graph -1 is missing as well, yet autoYRange counts it.
 */
#include "GraphGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tessarin;
using namespace tessarin::graph;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

struct RangeCase {
    const char* name;
    std::vector<double> values;
    double maxYval;
    double minYval;
};

} // namespace

TEST(GraphGeometry, AutomaticRangeWidensTheSpreadByAFifthOnEachSide)
{
    // A fifth of the spread is added above the maximum and below the minimum. For 1, 2, 3 the
    // spread is 2 and a fifth is 0.4, giving 3.4 and 0.6. For 40, -1, 60 the spread is 61 and a
    // fifth is 12.2, giving 72.2 and -13.2.
    const RangeCase cases[] = {
        {"rising", {1, 2, 3}, 3.4, 0.6},
        {"all below zero keep their own maximum", {-20, -10, -5}, -2, -23},
        {"equal values give an empty range", {5, 5, 5}, 5, 5},
        {"a value that is not finite is left out", {0, notANumber, 10, infinity}, 12, -2},
        {"a missing-result marker counts", {40, -1, 60}, 72.2, -13.2},
    };
    for (const RangeCase& c : cases) {
        const auto range = autoYRange(c.values);
        ASSERT_TRUE(range) << c.name;
        EXPECT_NEAR(range->maxYval, c.maxYval, 1e-12) << c.name;
        EXPECT_NEAR(range->minYval, c.minYval, 1e-12) << c.name;
    }
    // With no finite value, or no value at all, autoYRange gives an empty result instead of a
    // range.
    EXPECT_FALSE(autoYRange(std::vector<double>{notANumber, -infinity}));
    EXPECT_FALSE(autoYRange(std::vector<double>{}));
}

TEST(GraphGeometry, SlotsAndValuesMapOntoTheArea)
{
    EXPECT_DOUBLE_EQ(slotX(0, 300, 600), 0);
    EXPECT_DOUBLE_EQ(slotX(300, 300, 600), 600);
    // slotX places index over steps across the width: 1 of 3 steps across a width of 1 is one
    // third.
    EXPECT_DOUBLE_EQ(slotX(1, 3, 1), 1.0 / 3.0);
    EXPECT_TRUE(std::isnan(slotX(1, 0, 600))) << "no steps: nothing to place, no division by zero";
    EXPECT_TRUE(std::isnan(slotX(1, -4, 600)));

    // valueY maps min..max onto 0..height upwards, so 15 in {10, 0} over 100 gives 150. A range
    // whose ends are equal puts every value at the height.
    EXPECT_DOUBLE_EQ(valueY(0, {10, 0}, 100), 0);
    EXPECT_DOUBLE_EQ(valueY(10, {10, 0}, 100), 100);
    EXPECT_DOUBLE_EQ(valueY(15, {10, 0}, 100), 150) << "not clamped";
    EXPECT_DOUBLE_EQ(valueY(-3, {7, 7}, 100), 100) << "empty range: top edge";
}

TEST(GraphGeometry, ScrollRunsBreakAtValuesThatAreNotFinite)
{
    // Width 300, height 100, range {3, 0} and 3 steps, so slot i sits at x = 100 i. The value 1
    // sits at y = 100/3. The NaN at slot 1 ends the first run, and slots 2 and 3 form the second
    // run.
    ScrollLayout layout{300, 100, {3, 0}, 3};
    const std::vector<double> values{1, notANumber, 2, 3};
    const auto runs = scrollDataRuns(values, layout);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0], QPolygonF({QPointF(0, 100.0 / 3.0)}));
    EXPECT_EQ(runs[1], QPolygonF({QPointF(200, 200.0 / 3.0), QPointF(300, 100)}));

    // With no steps no slot can be placed, so no run comes back.
    layout.maxXCount = 0;
    EXPECT_TRUE(scrollDataRuns(values, layout).isEmpty());
}

TEST(GraphGeometry, SweepLeavesItsGapBlankAndHidesTheTail)
{
    // A sweep of 2500 steps just after its first overwrite: slot 0 is new, slots 1…51 are the
    // blank gap, and slots 2495…2500 are never shown.
    const std::vector<double> values(2501, 1.0);
    // Width equals the step count, so a slot's x equals its index. The trailing fields are the
    // mode, a redraw index of 1, a gap of 50 and the clear-gap flag.
    ScrollLayout layout{2500, 100, {2, 0}, 2500, GRAPH_MODE::Redraw, 1, 50, true};
    const auto runs = scrollDataRuns(values, layout);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].size(), 1);
    EXPECT_DOUBLE_EQ(runs[0].first().x(), 0);
    EXPECT_DOUBLE_EQ(runs[1].first().x(), 52);
    EXPECT_DOUBLE_EQ(runs[1].last().x(), 2494);

    // While filling there is no gap, but the tail stays hidden.
    layout.isClearGap = false;
    layout.redrawIndex = 0;
    // With no gap, slots 0 to 2494 form one run of 2495 points, and the hidden tail still cuts the
    // run.
    const auto filling = scrollDataRuns(values, layout);
    ASSERT_EQ(filling.size(), 1);
    EXPECT_EQ(filling[0].size(), 2495);

    // The gap never wraps: near the end it just stops at the tail.
    layout.isClearGap = true;
    layout.redrawIndex = 2480;
    // The gap after index 2480 would run past the hidden tail, so the single run simply ends at
    // slot 2479.
    const auto late = scrollDataRuns(values, layout);
    ASSERT_EQ(late.size(), 1);
    EXPECT_DOUBLE_EQ(late[0].last().x(), 2479);

    // In Scroll mode every slot is drawn.
    layout.graphMode = GRAPH_MODE::Scroll;
    layout.isClearGap = false;
    // Scroll mode hides no tail, so all 2501 values, slots 0 to 2500, form one run.
    EXPECT_EQ(scrollDataRuns(values, layout)[0].size(), 2501);
}

TEST(GraphGeometry, LineGraphPositions)
{
    // Width 500, height 100, range {10, 0}, 5 slots and a yGap of 30. Each slot centres in its
    // 100-wide cell, giving 50 + 100 i. The 30 is split into 15 above and 15 below, so values fill
    // y 15 to 85.
    LineLayout layout{500, 100, {10, 0}, 5, 30};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(lineX(i, layout), 50 + 100 * i) << i;
    EXPECT_DOUBLE_EQ(lineY(0, layout), 15);
    EXPECT_DOUBLE_EQ(lineY(10, layout), 85);
    layout.range = {4, 4};
    EXPECT_DOUBLE_EQ(lineY(1, layout), 100) << "empty range: top edge";
    layout.maxXCount = 0;
    // With no slots, lineX gives NaN instead of dividing by zero.
    EXPECT_TRUE(std::isnan(lineX(1, layout)));
}

TEST(GraphGeometry, LineGraphBreaksAtMissingResults)
{
    // The range {100, 0} keeps every test value inside the area, so only missing values change the
    // runs.
    const LineLayout layout{500, 100, {100, 0}, 5, 30};
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<qsizetype> runLengths;
        qsizetype markers;
    };
    // -1, NaN and infinity are all missing. A lone value still forms a run of length 1, and every
    // present value gets a marker.
    const Case cases[] = {
        {"isolated points draw no segment", {40, -1, 60}, {1, 1}, 2},
        {"two separate segments", {40, 50, -1, 60, 70}, {2, 2}, 4},
        {"not a number is missing too", {40, notANumber, 60, infinity}, {1, 1}, 2},
        {"zero is a value", {0, 0}, {2}, 2},
        {"all missing", {-1, -1}, {}, 0},
    };
    for (const Case& c : cases) {
        const auto runs = lineGraphRuns(c.values, layout);
        ASSERT_EQ(static_cast<std::size_t>(runs.size()), c.runLengths.size()) << c.name;
        for (qsizetype r = 0; r < runs.size(); ++r)
            EXPECT_EQ(runs[r].size(), c.runLengths[static_cast<std::size_t>(r)]) << c.name;
        EXPECT_EQ(lineGraphMarkers(c.values, layout).size(), c.markers) << c.name;
    }
    const std::vector<double> gapped{40, -1, 60};
    const auto markers = lineGraphMarkers(gapped, layout);
    // The marker for the value at slot 2 keeps index 2 and sits at x = 50 + 100 * 2 = 250, not in
    // the second slot.
    EXPECT_EQ(markers[1].index, 2) << "markers keep their slot, so labels stay paired";
    EXPECT_DOUBLE_EQ(markers[1].centre.x(), 250);
}
