/*
 * Tests ScrollGraphView, a trace whose scale, colours, guides and mode are public fields. In
 * Scroll mode addValue appends and drops the oldest value beyond maxXCount + 1. In Redraw mode it
 * fills the slots, then overwrites the slot at redrawIndex from left to right and wraps, with
 * isClearGap marking a blank gap ahead of the newest slot. With autoYGain the range follows the
 * finite data plus a margin. Rendering tests draw into images through the GraphTestImage helpers
 * and look for ink or blank space in regions. Two tests compare the incrementally kept trace layer
 * with a fresh painting and count its full redraws.
 */
#include "GraphTestImage.h"
#include "ScrollGraphView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

// Used to check that a value that is not finite leaves the range alone.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// A fixed-scale trace on a 300 × 100 view with one slot per pixel.
void setFixedScale(ScrollGraphView& view)
{
    // A range of 0 to 100 over 100 rows and 300 steps over 300 columns, with no frame and a black
    // line, so a value's row and a slot's column can be predicted.
    view.autoYGain = false;
    view.maxYval = 100;
    view.minYval = 0;
    view.maxXCount = 300;
    view.isOutline = false;
    view.lineColor = Qt::black;
}

} // namespace

TEST(ScrollGraphView, StartsWithItsDefaults)
{
    ScrollGraphView view;
    EXPECT_EQ(view.lineWidth, 1.5);
    EXPECT_EQ(view.lineColor, QColor(170, 170, 170));
    EXPECT_TRUE(view.isOutline);
    EXPECT_TRUE(view.autoYGain);
    // maxYval starts at the smallest positive normal double and minYval at the largest double.
    EXPECT_EQ(view.maxYval, 2.2250738585072014e-308);
    EXPECT_EQ(view.minYval, 1.7976931348623157e308);
    EXPECT_EQ(view.maxXCount, 300);
    EXPECT_EQ(view.graphMode, GRAPH_MODE::Scroll);
    EXPECT_EQ(view.redrawGap, 50);
    // The fields are also Qt properties, so they can be read and written by name.
    EXPECT_EQ(view.property("lineWidth").toDouble(), 1.5) << "the interface resource sets it by name";
    EXPECT_TRUE(view.setProperty("lineColor", QColor(Qt::red)));
    EXPECT_EQ(view.lineColor, QColor(Qt::red));
}

TEST(ScrollGraphView, ScrollKeepsTheNewestMaxXCountPlusOneValues)
{
    ScrollGraphView view;
    for (int i = 0; i < 301; ++i)
        view.addValue(i);
    EXPECT_EQ(view.dataFloats.size(), 301);
    view.addValue(301);
    ASSERT_EQ(view.dataFloats.size(), 301);
    EXPECT_EQ(view.dataFloats.first(), 1);
    EXPECT_EQ(view.dataFloats.last(), 301);
    EXPECT_FALSE(view.isClearGap);
    // The margin is 20% of the span: the values run from 1 to 301, a span of 300, so the margin is
    // 60 on each side.
    EXPECT_DOUBLE_EQ(view.maxYval, 301 + 60);
    EXPECT_DOUBLE_EQ(view.minYval, 1 - 60);
}

TEST(ScrollGraphView, RedrawSweepsFromTheLeftAndWraps)
{
    ScrollGraphView view;
    view.graphMode = GRAPH_MODE::Redraw;
    // maxXCount 4 means 5 slots. Five values fill them with no wrap yet, so redrawIndex stays 0
    // and there is no gap.
    view.maxXCount = 4;
    for (int i = 0; i < 5; ++i)
        view.addValue(i);
    EXPECT_FALSE(view.isClearGap);
    EXPECT_EQ(view.redrawIndex, 0);

    // The sixth value overwrites slot 0, moves the index to 1 and turns the gap on.
    view.addValue(10);
    EXPECT_EQ(view.dataFloats, QList<double>({10, 1, 2, 3, 4}));
    EXPECT_EQ(view.redrawIndex, 1);
    EXPECT_TRUE(view.isClearGap);
    // 11 to 14 fill slots 1 to 4, and the index wraps from slot 4 back to 0.
    for (int i = 11; i < 15; ++i)
        view.addValue(i);
    EXPECT_EQ(view.dataFloats, QList<double>({10, 11, 12, 13, 14}));
    EXPECT_EQ(view.redrawIndex, 0) << "wraps from the last slot back to slot 0";

    // After clearGraph the sweep fills again from the left.
    view.clearGraph();
    view.addValue(7);
    EXPECT_EQ(view.dataFloats, QList<double>({7}));
    EXPECT_EQ(view.redrawIndex, 0);
    EXPECT_FALSE(view.isClearGap);
}

TEST(ScrollGraphView, ClearGraphEmptiesValuesAndGuidesButKeepsTheRange)
{
    ScrollGraphView view;
    view.addValue(1);
    view.addValue(2);
    view.guideLineY = {1};
    view.guideLineYColor = {Qt::red};
    view.guideLineX = {1};
    view.guideLineXColor = {Qt::red};
    view.guideLableX = {"a"};
    view.guideLableXColor = {Qt::red};
    // Saved to show that clearGraph keeps the range.
    const double top = view.maxYval;
    view.clearGraph();
    EXPECT_TRUE(view.dataFloats.isEmpty());
    EXPECT_TRUE(view.guideLineY.isEmpty() && view.guideLineYColor.isEmpty());
    EXPECT_TRUE(view.guideLineX.isEmpty() && view.guideLineXColor.isEmpty());
    EXPECT_TRUE(view.guideLableX.isEmpty() && view.guideLableXColor.isEmpty());
    EXPECT_EQ(view.maxYval, top);
}

TEST(ScrollGraphView, NotFiniteValueLeavesTheAutomaticRangeOnTheData)
{
    ScrollGraphView view;
    view.addValue(60);
    // NaN is left out of the range. 60 and 80 give a span of 20 and a 20% margin of 4, so the
    // range is 56 to 84.
    view.addValue(notANumber);
    view.addValue(80);
    EXPECT_DOUBLE_EQ(view.maxYval, 84);
    EXPECT_DOUBLE_EQ(view.minYval, 56);
}

TEST(ScrollGraphView, RisingTraceRisesFromTheBottomLeft)
{
    ScrollGraphView view;
    setFixedScale(view);
    // 301 values from 0 to 100, rising across the whole width.
    for (int i = 0; i <= 300; ++i)
        view.addValue(i / 3.0);
    const QImage image = renderToImage(view, {300, 100});
    savePreview(image, "scroll-rising");
    EXPECT_TRUE(inkIn(image, {0, 95, 10, 5}, Qt::black)) << "starts at the bottom left";
    EXPECT_TRUE(inkIn(image, {290, 0, 10, 5}, Qt::black)) << "ends at the top right";
    EXPECT_TRUE(blankIn(image, {0, 0, 30, 30})) << "nothing at the top left";
}

TEST(ScrollGraphView, SweepGapIsBlank)
{
    ScrollGraphView view;
    setFixedScale(view);
    view.graphMode = GRAPH_MODE::Redraw;
    view.redrawGap = 50;
    // 401 values: 301 fill slots 0 to 300, and the next 100 overwrite slots 0 to 99, leaving the
    // index at 100.
    for (int i = 0; i < 301 + 100; ++i)
        view.addValue(50);
    ASSERT_EQ(view.redrawIndex, 100);
    const QImage image = renderToImage(view, {300, 100});
    savePreview(image, "scroll-sweep");
    const int row = rowForY(50, 100);
    EXPECT_TRUE(inkIn(image, {20, row - 2, 60, 4}, Qt::black));
    // The gap is redrawGap = 50 slots from the index, covering columns 100 to 150. The checked
    // region starts at 102 and is 46 wide, leaving room for the stroke width.
    EXPECT_TRUE(blankIn(image, {102, 0, 46, 100})) << "slots 100 to 150 are the gap";
    EXPECT_TRUE(inkIn(image, {160, row - 2, 120, 4}, Qt::black));
    // The last three columns stay blank, though slot 300 holds a value.
    EXPECT_TRUE(blankIn(image, {297, 0, 3, 100})) << "the sweep's tail is never shown";
}

TEST(ScrollGraphView, GuidesLabelsAndFrame)
{
    ScrollGraphView view;
    setFixedScale(view);
    view.isOutline = true;
    view.guideLineY = {75};
    view.guideLineYColor = {Qt::red};
    view.guideLineX = {150};
    view.guideLineXColor = {Qt::blue};
    // Two labels but one vertical line: the second label has no line, so it is not drawn.
    view.guideLableX = {"WWW", "never drawn"};
    view.guideLableXColor = {QColor(0, 160, 0), Qt::magenta};
    const QImage image = renderToImage(view, {300, 100});
    savePreview(image, "scroll-guides");
    // Value 75 on a 0 to 100 scale sits a quarter of the height from the top.
    EXPECT_TRUE(inkIn(image, {20, rowForY(75, 100) - 1, 100, 3}, Qt::red, 40, 60)) << "a quarter from the top";
    EXPECT_TRUE(inkIn(image, {149, 40, 3, 20}, Qt::blue, 40, 60));
    EXPECT_TRUE(inkIn(image, {152, 60, 40, rowForY(8, 100) - 60 + 1}, QColor(0, 160, 0), 80, 60))
        << "label to the right of its line, just above the bottom";
    EXPECT_FALSE(inkIn(image, image.rect(), Qt::magenta, 60, 60)) << "no label without a line";
    // The frame is drawn in grey (170, 170, 170) although the line colour is black.
    EXPECT_TRUE(inkIn(image, {0, 40, 1, 20}, QColor(170, 170, 170), 10, 60)) << "frame";
}

TEST(ScrollGraphView, NoStepsOrShortColourListsDrawWhatTheyCan)
{
    ScrollGraphView view;
    setFixedScale(view);
    // With no steps, neither the data line nor any vertical guide is drawn, while the horizontal
    // guides still are.
    view.maxXCount = 0;
    view.addValue(10);
    view.addValue(20);
    view.guideLineX = {0};
    view.guideLineXColor = {Qt::blue};
    view.guideLineY = {50, 25};
    // The second horizontal guide has no colour entry, so it falls back to the black line colour.
    view.guideLineYColor = {Qt::red}; // one colour short
    const QImage image = renderToImage(view, {300, 100});
    EXPECT_FALSE(inkIn(image, image.rect(), Qt::blue)) << "no vertical guides without steps";
    EXPECT_TRUE(inkIn(image, {0, rowForY(50, 100) - 1, 300, 3}, Qt::red, 40, 60));
    EXPECT_TRUE(inkIn(image, {0, rowForY(25, 100) - 1, 300, 3}, Qt::black, 40, 60))
        << "a guide without its colour takes the line colour";
    // Values 10 and 20 would sit near rows 80 to 90, and that band is blank.
    EXPECT_TRUE(blankIn(image, {1, 78, 298, 21})) << "no data line without steps";
}

namespace {

// Largest per-channel difference, and how many pixels differ by more than `tolerance`.
std::pair<int, int> imageDifference(const QImage& first, const QImage& second, int tolerance)
{
    // Premultiplied, so that a faint edge pixel counts by how much it shows.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Both images are converted to the same 32-bit format, so each row can be read as QRgb; b must
    // be at least as large as a.
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
            const QRgb q = reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
            // The largest of the four channel differences for this pixel.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            largest = std::max(largest, d);
            count += d > tolerance ? 1 : 0;
        }
    return {largest, count};
}

} // namespace

TEST(ScrollGraphView, SweepRepaintsOnlyWhatChangedAndMatchesAFullDrawing)
{
    ScrollGraphView view;
    view.graphMode = GRAPH_MODE::Redraw;
    // A sweep of 2501 slots on a fixed ±1.2 scale, fed a slow sine with a faster, smaller sine
    // added.
    view.maxXCount = 2500;
    view.autoYGain = false;
    view.maxYval = 1.2;
    view.minYval = -1.2;
    view.lineColor = QColor(0, 255, 0);
    long long next = 0;
    const auto sample = [&] {
        const auto t = static_cast<double>(next++);
        return std::sin(t * 0.013) + 0.3 * std::sin(t * 0.21);
    };
    // 2600 values fill all 2501 slots and wrap by 99.
    for (int i = 0; i < 2600; ++i)
        view.addValue(sample());
    const QSize size(1000, 200);
    renderToImage(view, size);
    // The first render sets the baseline count of full redraws; the sweep must add none.
    const int startingOver = view.traceLayer().fullRedraws();

    // 400 blocks × 8 values = 3200, more than 2501 slots, so the sweep crosses the right edge
    // once. The NaN at block 200 breaks the trace inside a repainted strip.
    for (int block = 0; block < 400; ++block) { // wraps past the right edge once
        for (int v = 0; v < 8; ++v)
            view.addValue(sample());
        if (block == 200)
            view.addValue(std::numeric_limits<double>::quiet_NaN());
        renderToImage(view, size);
    }
    EXPECT_EQ(view.traceLayer().fullRedraws(), startingOver) << "a sweep step redraws strips only";
    const QImage kept = renderToImage(view, size);
    const QImage fresh = paintToImage(view, size);
    savePreview(kept, "scroll-sweep-kept");
    savePreview(fresh, "scroll-sweep-fresh");
    // Strips start their stroke pieces elsewhere than a full drawing does, so a few edge
    // pixels differ in coverage; a stale or missing stretch of line would differ fully.
    const auto [largest, count] = imageDifference(kept, fresh, 96);
    EXPECT_LT(largest, 192);
    EXPECT_LT(count, 150) << "largest difference " << largest;

    // Changing the scale forces exactly one full redraw on the next render.
    view.maxYval = 2; // a new scale starts the layer over
    renderToImage(view, size);
    EXPECT_EQ(view.traceLayer().fullRedraws(), startingOver + 1);
}

TEST(ScrollGraphView, KeptLineFollowsFillingAndScrolling)
{
    ScrollGraphView view;
    // Scroll mode with 181 slots. 400 beats fill the slots, then scroll one slot per beat, and a
    // spike is added every seventh beat.
    view.maxXCount = 180;
    view.autoYGain = false;
    view.maxYval = 140;
    view.minYval = 40;
    view.lineColor = QColor(255, 128, 0);
    view.isOutline = false;
    const QSize size(600, 150);
    for (int beat = 0; beat < 400; ++beat) { // fills, then scrolls by one slot per beat
        view.addValue(90 + 30 * std::sin(beat * 0.37) + (beat % 7 == 0 ? 25 : 0));
        // Rendering only every third beat makes the kept layer shift by several slots between
        // paints.
        if (beat % 3 == 0)
            renderToImage(view, size);
    }
    const QImage kept = renderToImage(view, size);
    const QImage fresh = paintToImage(view, size);
    const auto [largest, count] = imageDifference(kept, fresh, 96);
    EXPECT_LT(largest, 192);
    EXPECT_LT(count, 20) << "largest difference " << largest;
    // Only the first render drew the layer in full; every later render moved it along.
    EXPECT_EQ(view.traceLayer().fullRedraws(), 1);
}
