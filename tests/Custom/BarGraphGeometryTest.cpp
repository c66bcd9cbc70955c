/*
 * Checks the bar-graph geometry functions against worked numbers: barShare with barRect placing a
 * bar, guideMarker's three marker lines, cornerRadius, and angleGradientLine for each print
 * gradient direction. Non-finite inputs are expected to give no result at all rather than a shape.
 */
#include "BarGraphGeometry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessarin;
using namespace tessarin::graph;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Composes barShare and barRect, passing 10 as the last argument; in the cases below that leaves 5
// px on each side across a 20 px area. An empty QRectF is returned when barShare gives nothing, so
// a missing bar compares equal to {}.
QRectF barFor(QSizeF area, BAR_MODE mode, double value, double minValue, double maxValue)
{
    const auto share = barShare(value, minValue, maxValue);
    return share ? barRect(area, mode, *share, 10) : QRectF();
}

void expectLine(const QLineF& actual, const QLineF& expected, const char* what)
{
    // Each coordinate may differ by up to 1e-12, so rounding cannot fail a case, and `what` names
    // the line in the failure message.
    EXPECT_NEAR(actual.x1(), expected.x1(), 1e-12) << what;
    EXPECT_NEAR(actual.y1(), expected.y1(), 1e-12) << what;
    EXPECT_NEAR(actual.x2(), expected.x2(), 1e-12) << what;
    EXPECT_NEAR(actual.y2(), expected.y2(), 1e-12) << what;
}

} // namespace

TEST(BarGraphGeometry, BarGrowsFromTheLeftOrTheBottomInsetAcrossIt)
{
    struct Case {
        const char* name;
        QSizeF area;
        BAR_MODE mode;
        double value, minValue, maxValue;
        QRectF bar;
    };
    // Take 50 of 0..100 across 200 px: that gives a 100 px length, and 20 px less 10 leaves a 10
    // px bar starting at 5. The offset range works the same way, since (90 - 40) / (140 - 40) is
    // one half of 200. Values past either end clamp to full or zero, and an empty range counts as
    // full.
    const Case cases[] = {
        {"a new bar: half length", {200, 20}, BAR_MODE::Horizontal, 50, 0, 100, {0, 5, 100, 10}},
        {"horizontal quarter", {200, 20}, BAR_MODE::Horizontal, 25, 0, 100, {0, 5, 50, 10}},
        {"vertical three quarters", {20, 200}, BAR_MODE::Vertical, 75, 0, 100, {5, 0, 10, 150}},
        {"above the range: full", {200, 20}, BAR_MODE::Horizontal, 150, 0, 100, {0, 5, 200, 10}},
        {"below the range: none", {200, 20}, BAR_MODE::Horizontal, -10, 0, 100, {0, 5, 0, 10}},
        {"empty range: full", {20, 200}, BAR_MODE::Vertical, 3, 7, 7, {5, 0, 10, 200}},
        {"offset range", {20, 200}, BAR_MODE::Vertical, 90, 40, 140, {5, 0, 10, 100}},
        {"minus infinity draws nothing", {200, 20}, BAR_MODE::Horizontal, -infinity, 0, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(barFor(c.area, c.mode, c.value, c.minValue, c.maxValue), c.bar) << c.name;
}

TEST(BarGraphGeometry, ValuesThatAreNotFiniteMakeNoBar)
{
    // Non-finite values or range ends must give no share at all, not a clamped one.
    for (const double value : {notANumber, infinity, -infinity})
        EXPECT_FALSE(barShare(value, 0, 100)) << value;
    EXPECT_FALSE(barShare(50, 0, infinity));
    EXPECT_FALSE(barShare(50, notANumber, 100));
}

TEST(BarGraphGeometry, GuideMarkerIsAnIBeamOverTheInterval)
{
    // With 40..50 of 0..100 over 200 px, the span runs from x 80 to 100 along the middle line y
    // 10. Each cap reaches 3 px to either side, twice the third field of 1.5.
    const GuideInterval guide{40, 50, 1.5};
    const auto horizontal = guideMarker({200, 20}, BAR_MODE::Horizontal, 0, 100, guide);
    ASSERT_TRUE(horizontal);
    expectLine((*horizontal)[0], {80, 10, 100, 10}, "span");
    expectLine((*horizontal)[1], {80, 7, 80, 13}, "lower cap");
    expectLine((*horizontal)[2], {100, 7, 100, 13}, "upper cap");

    const auto vertical = guideMarker({20, 200}, BAR_MODE::Vertical, 0, 100, guide);
    ASSERT_TRUE(vertical);
    expectLine((*vertical)[0], {10, 80, 10, 100}, "vertical span");
    expectLine((*vertical)[1], {7, 80, 13, 80}, "vertical lower cap");

    // Ends outside the range are extrapolated, with -50 and 150 giving -100 and 300, instead of
    // being clamped to the area.
    const auto outside = guideMarker({200, 20}, BAR_MODE::Horizontal, 0, 100, {-50, 150, 1});
    ASSERT_TRUE(outside);
    expectLine((*outside)[0], {-100, 10, 300, 10}, "not clamped");

    // An empty range puts both ends at the far edge, as barShare treats such a range as full.
    const auto empty = guideMarker({200, 20}, BAR_MODE::Horizontal, 5, 5, guide);
    ASSERT_TRUE(empty);
    expectLine((*empty)[0], {200, 10, 200, 10}, "empty range: both ends at the far edge");

    EXPECT_FALSE(guideMarker({200, 20}, BAR_MODE::Horizontal, 0, 100, {notANumber, 50, 1.5}));
    EXPECT_FALSE(guideMarker({200, 20}, BAR_MODE::Horizontal, 0, 100, {40, infinity, 1.5}));
}

TEST(BarGraphGeometry, CornerRadiusIsHalfTheAreaAcrossTheBar)
{
    // The radius is half the size across the bar: the height of 20 for a horizontal bar, the width
    // of 30 for a vertical one.
    EXPECT_DOUBLE_EQ(cornerRadius({200, 20}, BAR_MODE::Horizontal), 10);
    EXPECT_DOUBLE_EQ(cornerRadius({30, 200}, BAR_MODE::Vertical), 15);
}

TEST(BarGraphGeometry, PrintGradientRunsAlongItsAngleBetweenTheEdges)
{
    // For the bar (10, 20, 100, 40), horizontal gradients run along its centre line y 40 and
    // vertical ones along x 60, from edge to edge.
    const QRectF bar(10, 20, 100, 40);
    expectLine(angleGradientLine(bar, gradientDirection(GRADIENT_DIR::LTR).printAngle),
               {10, 40, 110, 40}, "left to right");
    expectLine(angleGradientLine(bar, gradientDirection(GRADIENT_DIR::RTL).printAngle),
               {110, 40, 10, 40}, "right to left");
    // Top to bottom on paper is 270 degrees upwards, so the first colour is at Qt's top.
    expectLine(angleGradientLine(bar, gradientDirection(GRADIENT_DIR::TTB).printAngle),
               {60, 20, 60, 60}, "top to bottom");
    expectLine(angleGradientLine(bar, gradientDirection(GRADIENT_DIR::BTT).printAngle),
               {60, 60, 60, 20}, "bottom to top");
    // A diagonal's ends are where the corners project onto it.
    const QLineF diagonal = angleGradientLine(QRectF(0, 0, 100, 100), 45);
    // At 45 degrees on a 100 px square, the line runs from the bottom-left corner to the top-right
    // one.
    expectLine(diagonal, {0, 100, 100, 0}, "left-bottom to right-top");
}
