/*
 * Draws the screen BarGraphView and PrintBarGraphView into images and checks pixel regions for ink
 * of a colour or for blankness. The cases cover bar direction, non-finite values, the guide
 * marker, gradients, colour lists, rounded corners and the glide animation between values. Several
 * expectations rest on the views' defaults, such as the starting share of one half seen in the
 * glide test.
 */
#include "BarGraphView.h"
#include "GraphTestImage.h"
#include "PrintBarGraphView.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <limits>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

void waitForGlide(const QVariantAnimation& glide)
{
    // Returns at once when nothing is animating. Otherwise it runs a local event loop until the
    // animation finishes, with a 5 s timer so that a stalled animation cannot hang the test.
    if (glide.state() != QAbstractAnimation::Running)
        return;
    QEventLoop loop;
    QObject::connect(&glide, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename Bar>
void makeSolid(Bar& bar, QColor color)
{
    // Two equal stops give a uniform colour, so ink checks can compare against one exact colour.
    bar.setGradientColors({color, color});
}

} // namespace

TEST(BarGraphView, VerticalBarGrowsFromTheBottom)
{
    BarGraphView bar;
    bar.barMode = BAR_MODE::Vertical;
    bar.value = 25;
    makeSolid(bar, Qt::red);
    const QImage image = renderToImage(bar, {20, 200});
    savePreview(image, "bar-vertical");
    // A value of 25 fills the bottom quarter, 50 of 200 px, so ink is sampled near the bottom and
    // everything above y 145 must be blank.
    EXPECT_TRUE(inkIn(image, {8, 190, 4, 10}, Qt::red));
    EXPECT_TRUE(blankIn(image, {0, 0, 20, 145})) << "the top three quarters stay empty";
    EXPECT_TRUE(blankIn(image, {0, 150, 4, 50})) << "inset by half the gap";
}

TEST(BarGraphView, HorizontalBarGrowsFromTheLeft)
{
    PrintBarGraphView bar;
    bar.value = 25;
    makeSolid(bar, Qt::red);
    const QImage image = renderToImage(bar, {200, 20});
    // The print view draws horizontally here without a mode being set. A value of 25 gives 50 px,
    // so the blank check starts at x 52, 2 px past the bar's end.
    EXPECT_TRUE(inkIn(image, {0, 8, 10, 4}, Qt::red));
    EXPECT_TRUE(blankIn(image, {52, 0, 148, 20}));
    EXPECT_TRUE(blankIn(image, {0, 0, 50, 4}));
}

TEST(BarGraphView, ValueThatIsNotFiniteDrawsNothing)
{
    BarGraphView screen;
    PrintBarGraphView print;
    screen.value = print.value = notANumber;
    // A NaN guide bound as well ensures that neither the bar nor the marker is drawn on either
    // view.
    screen.shouldGuidLine = print.shouldGuidLine = true;
    screen.minGuideLine = print.minGuideLine = notANumber;
    EXPECT_TRUE(blankIn(renderToImage(screen, {200, 20}), {0, 0, 200, 20}));
    EXPECT_TRUE(blankIn(renderToImage(print, {200, 20}), {0, 0, 200, 20}));
}

TEST(BarGraphView, GuideMarkerHasCrossbarsAtBothEnds)
{
    PrintBarGraphView bar;
    // A zero value leaves only the marker to inspect.
    bar.value = 0;
    bar.shouldGuidLine = true;
    bar.guideLineColor = Qt::black;
    bar.guideLineWidth = 2;
    const QImage image = paintToImage(bar, {200, 40});
    savePreview(image, "bar-marker");
    // Span from x 80 to 100 at y 20; caps 8 long (16 … 24).
    EXPECT_TRUE(inkIn(image, {85, 19, 10, 2}, Qt::black));
    // With width 2 the caps reach 4 px to either side of y 20, twice the width, as in the geometry
    // test.
    EXPECT_TRUE(inkIn(image, {79, 16, 2, 2}, Qt::black)) << "lower cap";
    EXPECT_TRUE(inkIn(image, {99, 22, 2, 2}, Qt::black)) << "upper cap";
    EXPECT_TRUE(blankIn(image, {85, 14, 10, 4})) << "no cap in the middle";
    EXPECT_TRUE(blankIn(image, {102, 0, 98, 40})) << "flat caps stop at the end";
}

TEST(BarGraphView, GradientDirectionsOnScreenAndPaper)
{
    BarGraphView screen;
    PrintBarGraphView print;
    for (GRADIENT_DIR direction : {GRADIENT_DIR::LTR, GRADIENT_DIR::TTB}) {
        screen.gradientDriection = print.gradientDriection = direction;
        screen.value = print.value = 100;
        screen.barGab = print.barGab = 0;
        screen.setGradientColors({Qt::red, Qt::blue});
        print.setGradientColors({Qt::red, Qt::blue});
        // The probes are thin strips at each end of the gradient: the 3 px left and right columns
        // for left to right, and the top and bottom 2 rows for top to bottom. A zero gap and value
        // 100 make the bar fill the whole image.
        const QRect first = direction == GRADIENT_DIR::LTR ? QRect(0, 10, 3, 10) : QRect(0, 0, 200, 2);
        const QRect last = direction == GRADIENT_DIR::LTR ? QRect(197, 10, 3, 10) : QRect(0, 28, 200, 2);
        for (const QImage& image : {renderToImage(screen, {200, 30}), paintToImage(print, {200, 30})}) {
            EXPECT_TRUE(inkIn(image, first, Qt::red, 20)) << static_cast<int>(direction);
            EXPECT_TRUE(inkIn(image, last, Qt::blue, 20)) << static_cast<int>(direction);
            // A tolerance of 60 against red confirms that the far end is not the first colour, so
            // a reversed gradient fails.
            EXPECT_FALSE(inkIn(image, last, Qt::red, 60)) << static_cast<int>(direction);
        }
    }
}

TEST(BarGraphView, ScreenColoursOfAnyNumberAndPrintColoursOfTwoOrMore)
{
    BarGraphView screen;
    screen.setGradientColors({});
    EXPECT_TRUE(blankIn(renderToImage(screen, {200, 20}), {0, 0, 200, 20})) << "no colours: no bar";
    screen.setGradientColors({Qt::green});
    // One colour on screen gives a solid bar over the default half length, checked with zero
    // tolerance.
    EXPECT_TRUE(inkIn(renderToImage(screen, {200, 20}), {0, 5, 100, 10}, Qt::green, 0)) << "one colour";

    PrintBarGraphView print;
    print.setGradientColors({Qt::green});
    // A single print colour is replaced by two equal grey stops instead of being used as given.
    EXPECT_EQ(print.gradientNSColor, QList<QColor>({QColor(170, 170, 170), QColor(170, 170, 170)}));
    print.setGradientColors({Qt::red, Qt::white, Qt::red});
    // Three colours receive evenly spaced locations.
    EXPECT_EQ(print.gradientLocations, QList<double>({0, 0.5, 1}));
    print.gradientLocations = {0, 1}; // out of step with the colours: no gradient can be made
    EXPECT_TRUE(blankIn(paintToImage(print, {200, 20}), {0, 0, 200, 20}));
}

TEST(BarGraphView, RoundedBarTakesHalfTheAreaAsRadius)
{
    BarGraphView bar;
    bar.shouldRoundCorners = true;
    bar.value = 100;
    makeSolid(bar, Qt::red);
    const QImage image = renderToImage(bar, {200, 20});
    savePreview(image, "bar-rounded");
    // At full value the middle must be solid red, while the pixel at the bar's top-left corner, x
    // 0 y 5, is cut away by the radius of 10.
    EXPECT_TRUE(inkIn(image, {95, 8, 10, 4}, Qt::red, 0));
    EXPECT_TRUE(blankIn(image, {0, 5, 1, 1})) << "corner cut off";
}

TEST(BarGraphView, GlideRunsFromWhereTheBarIsToTheNewValue)
{
    BarGraphView bar;
    makeSolid(bar, Qt::red);
    renderToImage(bar, {200, 20});
    // The first render shows the bar at its length without animating.
    EXPECT_EQ(bar.glideAnimation().state(), QAbstractAnimation::Stopped) << "the first picture is shown at once";

    bar.value = 80;
    renderToImage(bar, {200, 20});
    const QVariantAnimation& glide = bar.glideAnimation();
    ASSERT_EQ(glide.state(), QAbstractAnimation::Running);
    // The glide starts from the shown share of 0.5 and ends at 80 of 100.
    EXPECT_DOUBLE_EQ(glide.startValue().toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(glide.endValue().toDouble(), 0.8);
    EXPECT_EQ(glide.duration(), BarGraphView::glideMilliseconds);
    EXPECT_EQ(glide.duration(), 250);
    EXPECT_EQ(glide.easingCurve().type(), QEasingCurve::Linear);

    bar.value = 20; // retarget mid-flight
    renderToImage(bar, {200, 20});
    // Retargeting starts from the share reached so far, somewhere between the old start and end,
    // and heads for 0.2.
    EXPECT_GE(glide.startValue().toDouble(), 0.5);
    EXPECT_LE(glide.startValue().toDouble(), 0.8);
    EXPECT_DOUBLE_EQ(glide.endValue().toDouble(), 0.2);

    waitForGlide(glide);
    const QImage image = renderToImage(bar, {200, 20});
    // Once the glide ends, 0.2 of 200 px is 40 px, so there is ink at x 35..38 and blank from x
    // 42.
    EXPECT_TRUE(inkIn(image, {35, 8, 4, 4}, Qt::red));
    EXPECT_TRUE(blankIn(image, {42, 0, 158, 20})) << "ends at the new value";
}

TEST(BarGraphView, DrawNoActionAppliesTheNewLengthAtOnce)
{
    BarGraphView bar;
    bar.drawNoAction = true;
    makeSolid(bar, Qt::red);
    renderToImage(bar, {200, 20});
    bar.value = 10;
    const QImage image = renderToImage(bar, {200, 20});
    // With drawNoAction no animation starts, and a value of 10 gives 20 px at once, so the image
    // past x 22 is already blank.
    EXPECT_EQ(bar.glideAnimation().state(), QAbstractAnimation::Stopped);
    EXPECT_TRUE(blankIn(image, {22, 0, 178, 20}));
}
