/*
 * Checks LineGraphView's defaults, its list reversal, its automatic range and what it paints. Each
 * view is rendered into a transparent image with the GraphTestImage helpers, and regions are
 * probed for marker green, line black or label blue. A value of -1 is treated as a missing result:
 * it gets no marker and no label, and the line breaks there. Guide labels stay paired with their
 * slots. Rendering through the paint event must match paint() on an image pixel for pixel.
 */
#include "GraphTestImage.h"
#include "LineGraphView.h"

#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

// Pure blue differs from the green markers and the black line, so probes for one colour never pick
// up another.
const QColor labelColor(0, 0, 255);

// The history rows' set-up: fixed range, five slots, no frame, a black line.
void setHistoryRow(LineGraphView& view)
{
    // Turning automatic gain off keeps the range at 0..100. With the default yGap of 30, the value
    // 0 lands at y 15 and 100 at y 85.
    view.autoYGain = false;
    view.maxYval = 100;
    view.minYval = 0;
    view.isOutline = false;
    view.lineColor = Qt::black;
}

} // namespace

TEST(LineGraphView, StartsWithItsDefaults)
{
    LineGraphView view;
    EXPECT_EQ(view.lineWidth, 1.5);
    EXPECT_EQ(view.pointWidth, 8);
    EXPECT_EQ(view.pointColor, QColor(0, 255, 0));
    EXPECT_EQ(view.lableFontSize, 10);
    EXPECT_EQ(view.yGap, 30);
    EXPECT_EQ(view.maxXCount, 5);
    EXPECT_TRUE(view.viewPoint && view.isOutline && view.autoYGain);
    // setProperty returns true only for a declared Qt property. The double 6.0 is stored back as
    // 6.
    EXPECT_TRUE(view.setProperty("lableFontSize", 6.0));
    EXPECT_EQ(view.lableFontSize, 6);
}

TEST(LineGraphView, ReverseValuesReversesEachListOnItsOwn)
{
    LineGraphView view;
    view.dataFloats = {1, 2, 3};
    view.addGuideLabel("a", Qt::red);
    view.addGuideLabel("b", Qt::blue);
    // Values, label texts and label colours are each reversed on their own, so label b keeps its
    // blue.
    view.reverseValues();
    EXPECT_EQ(view.dataFloats, QList<double>({3, 2, 1}));
    EXPECT_EQ(view.guideLableX, QStringList({"b", "a"}));
    EXPECT_EQ(view.guideLableXColor, QList<QColor>({Qt::blue, Qt::red}));
}

TEST(LineGraphView, AutomaticRangeCountsMissingMarkers)
{
    LineGraphView view;
    // Each addValue recomputes the range while autoYGain is on. The result matches autoYRange for
    // {40, -1, 60}.
    view.addValue(40);
    view.addValue(-1);
    view.addValue(60);
    EXPECT_DOUBLE_EQ(view.maxYval, 72.2);
    EXPECT_DOUBLE_EQ(view.minYval, -13.2);
}

TEST(LineGraphView, MarkersAndLabelsSkipMissingResults)
{
    LineGraphView view;
    setHistoryRow(view);
    // There are four labels for three values: the fourth has no value to stand under.
    view.dataFloats = {0, -1, 100};
    for (const char* text : {"WW", "gap", "WW", "no value"})
        view.addGuideLabel(text, labelColor);
    const QImage image = renderToImage(view, {500, 100});
    savePreview(image, "line-gapped");
    // x = 50 and 250; y = 15 and 85 upwards.
    EXPECT_TRUE(inkIn(image, {48, rowForY(15, 100) - 2, 4, 4}, QColor(0, 255, 0))) << "lowest value low";
    EXPECT_TRUE(inkIn(image, {248, rowForY(85, 100) - 2, 4, 4}, QColor(0, 255, 0))) << "highest high";
    // The region x 130..170 surrounds slot 1's centre at 150, where the -1 sits.
    EXPECT_FALSE(inkIn(image, {130, 0, 40, 100}, QColor(0, 255, 0))) << "no marker for a missing result";
    // x 60..240 over the top 80 rows lies between the two markers. A tolerance of 60 and an alpha
    // of 60 also catch faint antialiased line pixels.
    EXPECT_FALSE(inkIn(image, {60, 0, 180, 80}, Qt::black, 60, 60)) << "no line across the gap";
    EXPECT_TRUE(inkIn(image, {35, 85, 30, 15}, labelColor, 80, 60)) << "label under its marker";
    EXPECT_FALSE(inkIn(image, {120, 80, 60, 20}, labelColor, 80, 60)) << "no label for a missing result";
    EXPECT_FALSE(inkIn(image, {320, 80, 60, 20}, labelColor, 80, 60)) << "no label without a value";
}

TEST(LineGraphView, SegmentJoinsNeighbouringValues)
{
    LineGraphView view;
    setHistoryRow(view);
    view.viewPoint = false;
    view.dataFloats = {50, 50};
    const QImage image = renderToImage(view, {500, 100});
    EXPECT_TRUE(inkIn(image, {80, rowForY(50, 100) - 2, 40, 4}, Qt::black));
    EXPECT_FALSE(inkIn(image, image.rect(), QColor(0, 255, 0))) << "viewPoint off: no markers";
}

TEST(LineGraphView, DrawGraphOnPaperMatchesTheScreen)
{
    LineGraphView view;
    setHistoryRow(view);
    view.isOutline = true;
    view.dataFloats = {10, 90, 30, 70, 50};
    for (int i = 0; i < 5; ++i)
        view.addGuideLabel(QString::number(i), QColor(100, 100, 100));
    const QImage screen = renderToImage(view, {400, 120});
    const QImage paper = paintToImage(view, {400, 120});
    savePreview(screen, "line-trend");
    // Both images start transparent at the same size, so any difference between the two drawing
    // paths shows up as unequal pixels.
    EXPECT_EQ(screen, paper);

    view.maxXCount = 0; // a window without results must not divide by zero
    const QImage empty = paintToImage(view, {400, 120});
    // No green pixel is drawn, so no marker is placed when there are no slots.
    EXPECT_FALSE(inkIn(empty, empty.rect(), QColor(0, 255, 0)));
}
