/*
 * Tests the base view colours, the ease-in and ease-out curves, ShootingStars and ProgressBar.
 * star1Sweep and star2Run find a star's animation among the view's children, so a test can set an
 * animation time directly and read the star positions without waiting on a clock. ShootingStars
 * takes its star size, rest positions and sweep range from the size it was created with, pauses
 * while hidden and ignores repeated setAnimate calls. ProgressBar shows a full fill until progress
 * is set, then follows progress without clamping, either at once or through a 500 ms animation.
 */
#include "ProgressBar.h"
#include "ShootingStars.h"
#include "TimingCurves.h"
#include "WidgetScreenshot.h"

#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include <utility>
#include <gtest/gtest.h>

using namespace tessarin::progress;

namespace {

// Returns the first property animation that drives "star1X", or nullptr; callers dereference it
// without checking.
QPropertyAnimation* star1Sweep(ShootingStars& stars)
{
    for (QPropertyAnimation* animation : stars.findChildren<QPropertyAnimation*>())
        if (animation->propertyName() == "star1X")
            return animation;
    return nullptr;
}

// Takes the first sequential group child, which holds star 2's lead-in followed by its sweep.
QSequentialAnimationGroup* star2Run(ShootingStars& stars)
{
    return stars.findChild<QSequentialAnimationGroup*>();
}

} // namespace

TEST(ProgressViews, ColoursAndRadiusStartAsDesigned)
{
    // A colour keeps 16 bits per component.
    const double step = 1.0 / 65535;
    EXPECT_NEAR(BaseView::defaultBackground().redF(), 0.344921875, step);
    EXPECT_NEAR(BaseView::defaultBackground().greenF(), 0.4078125, step);
    EXPECT_NEAR(BaseView::defaultBackground().blueF(), 0.462890625, step);
    EXPECT_NEAR(BaseView::defaultForeground().redF(), 0.258984375, step);
    EXPECT_NEAR(BaseView::defaultForeground().greenF(), 0.678515625, step);
    EXPECT_NEAR(BaseView::defaultForeground().blueF(), 0.415625, step);
    // Without any colour set, the view starts with corner radius 5 and the base default as its
    // "background" property.
    ShootingStars stars(QSize(290, 8));
    EXPECT_EQ(stars.cornerRadius(), 5);
    EXPECT_EQ(stars.property("background").value<QColor>(), BaseView::defaultBackground());
}

TEST(ProgressViews, TimingCurvesAreTheStandardEaseInAndEaseOut)
{
    // Reference values of the cubic Bézier curves (0.42, 0, 1, 1) and (0, 0, 0.58, 1).
    EXPECT_NEAR(easeInCurve().valueForProgress(0.5), 0.3153, 0.002);
    // The curves mirror each other, so ease-out at half is one minus ease-in at half: 1 − 0.3153 =
    // 0.6847.
    EXPECT_NEAR(easeOutCurve().valueForProgress(0.5), 0.6847, 0.002);
    // Both curves end exactly at 1.
    EXPECT_NEAR(easeInCurve().valueForProgress(1.0), 1.0, 1e-9);
}

TEST(ShootingStars, GeometryComesFromTheCreationSizeOnly)
{
    ShootingStars stars(QSize(290, 8));
    EXPECT_EQ(stars.starSize(), QSizeF(12, 8));
    // Star 2 rests at 145, half of the 290 width. The sweep runs from -8 to 261, a span of 269
    // used in the position checks below, and the lead-in ends at 290, the full width.
    EXPECT_EQ(stars.star1RestX(), 4);
    EXPECT_EQ(stars.star2RestX(), 145);
    EXPECT_EQ(stars.star1X(), 4);
    EXPECT_EQ(stars.star2X(), 145);
    EXPECT_EQ(stars.sweepStart(), -8);
    EXPECT_DOUBLE_EQ(stars.sweepEnd(), 261);
    EXPECT_EQ(stars.leadInEnd(), 290);
    // The stars' own set-up ran after the base's: square corners, stars in the foreground.
    EXPECT_EQ(stars.layerCornerRadius(), 0);
    EXPECT_EQ(stars.starColor(), BaseView::defaultForeground());

    // A later resize to 600 × 40 leaves the star size and the sweep end as they were at creation.
    stars.resize(600, 40);
    EXPECT_EQ(stars.starSize(), QSizeF(12, 8));
    EXPECT_DOUBLE_EQ(stars.sweepEnd(), 261);

    // setForeground colours the stars but leaves the layer with the base view's radius 5 and
    // default background, which the construction setup had overridden.
    stars.setForeground(Qt::red);
    EXPECT_EQ(stars.starColor(), QColor(Qt::red));
    EXPECT_EQ(stars.layerCornerRadius(), 5);
    EXPECT_EQ(stars.layerBackground(), BaseView::defaultBackground());
}

TEST(ShootingStars, SweepsStar1AndLeadsStar2InBeforeItsSweep)
{
    QWidget window;
    auto* stars = new ShootingStars(QSize(290, 8), &window);
    window.show();
    stars->setAnimate(true);
    ASSERT_TRUE(stars->isTicking());

    // At 500 ms, halfway through a 1000 ms loop: star1X = -8 + 269 × easeIn(0.5).
    star1Sweep(*stars)->setCurrentTime(500);
    EXPECT_NEAR(stars->star1X(), -8 + 269 * easeInCurve().valueForProgress(0.5), 1e-6);
    // At 2250 ms the loop restarts every 1000 ms, so the progress is 0.25.
    star1Sweep(*stars)->setCurrentTime(2250); // a quarter into the third loop
    EXPECT_NEAR(stars->star1X(), -8 + 269 * easeInCurve().valueForProgress(0.25), 1e-6);

    // At 250 ms, half of star 2's 500 ms lead-in, it moves from 145 toward 290 under ease-in.
    star2Run(*stars)->setCurrentTime(250);
    EXPECT_NEAR(stars->star2X(), 145 + 145 * easeInCurve().valueForProgress(0.5), 1e-6);
    // The sweep begins after the 500 ms lead-in, so at 1000 ms star 2 is half a second into the
    // same -8 to 261 sweep as star 1.
    star2Run(*stars)->setCurrentTime(1000); // half a second into its sweep
    EXPECT_NEAR(stars->star2X(), -8 + 269 * easeInCurve().valueForProgress(0.5), 1e-6);
    tessarin::testing::saveScreenshot(*stars, QStringLiteral("shooting-stars"));
}

TEST(ShootingStars, AnimateSwitchesOnceAndStoppingPutsTheStarsAtRest)
{
    QWidget window;
    auto* stars = new ShootingStars(QSize(290, 8), &window);
    window.show();

    // Turning off what is already off neither hides the view nor touches the animations.
    stars->setAnimate(false); // already off: neither hidden nor stopped
    EXPECT_TRUE(stars->isVisible());

    stars->setAnimate(true);
    star1Sweep(*stars)->setCurrentTime(300);
    // A second setAnimate(true) keeps the sweep at 300 ms instead of restarting it.
    stars->setAnimate(true); // a second start would begin the sweep again
    EXPECT_EQ(star1Sweep(*stars)->currentTime(), 300);

    star2Run(*stars)->setCurrentTime(200); // still in star 2's lead-in
    // With display-after-end on, stopping keeps the view visible, stops even a group caught mid
    // lead-in, and puts both stars back at 4 and 145.
    stars->setDisplayAfterAnimationEnds(true);
    stars->setAnimate(false);
    EXPECT_TRUE(stars->isVisible());
    EXPECT_FALSE(stars->isRunning());
    EXPECT_EQ(stars->star1X(), 4);
    EXPECT_EQ(stars->star2X(), 145);
    EXPECT_EQ(star2Run(*stars)->state(), QAbstractAnimation::Stopped);

    stars->setAnimate(true);
    // With display-after-end off, stopping hides the view, and starting again shows it.
    stars->setDisplayAfterAnimationEnds(false);
    stars->setAnimate(false);
    EXPECT_FALSE(stars->isVisible());
    stars->setAnimate(true);
    EXPECT_TRUE(stars->isVisible());
}

TEST(ShootingStars, PausesWhileHidden)
{
    QWidget window;
    auto* stars = new ShootingStars(QSize(290, 8), &window);
    // Running follows setAnimate, while ticking also needs the view to be shown, and it follows
    // each show and hide of the window.
    stars->setAnimate(true); // the window is not shown yet
    EXPECT_TRUE(stars->isRunning());
    EXPECT_FALSE(stars->isTicking());
    window.show();
    EXPECT_TRUE(stars->isTicking());
    window.hide();
    EXPECT_FALSE(stars->isTicking());
    window.show();
    EXPECT_TRUE(stars->isTicking());
}

TEST(ProgressBar, FillIsFullUntilProgressIsWrittenThenFollowsIt)
{
    // A 206 × 20 bar insets its fill by 3 on every side: 200 × 14 at (3, 3). Its corner radius 10
    // is half the height.
    ProgressBar bar(QSize(206, 20));
    EXPECT_EQ(bar.fillRect(), QRectF(3, 3, 200, 14));
    EXPECT_EQ(bar.layerCornerRadius(), 10);
    EXPECT_EQ(bar.trackBorderColor(), QColor(Qt::black));

    bar.setAnimated(false);
    // Without animation the fill width follows at once: 0.5 × 200 = 100.
    bar.setProgress(0.5);
    EXPECT_EQ(bar.fillWidth(), 100);

    bar.setAnimated(true);
    // With animation the target moves to 0.25 × 200 = 50 right away, while the drawn width stays
    // at 100 until the 500 ms animation advances.
    bar.setProgress(0.25);
    EXPECT_EQ(bar.targetFillWidth(), 50);
    EXPECT_EQ(bar.fillWidth(), 100); // growing over half a second from where it was
    auto* grow = bar.findChild<QPropertyAnimation*>();
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->duration(), 500);
    grow->setCurrentTime(500);
    EXPECT_DOUBLE_EQ(bar.fillWidth(), 50);

    bar.setAnimated(false);
    // Progress is not clamped: 1.5 gives 300 and -0.5 gives -100, and progress() returns the value
    // as written.
    for (const auto& [progress, width] : {std::pair{1.5, 300.0}, std::pair{-0.5, -100.0}}) {
        bar.setProgress(progress);
        EXPECT_EQ(bar.progress(), progress);
        EXPECT_EQ(bar.fillWidth(), width);
    }
    // A corner radius set on a bar does not hold, while a border colour does.
    bar.setCornerRadius(2); // no lasting effect on a bar
    EXPECT_EQ(bar.layerCornerRadius(), 10);
    bar.setBorderColor(Qt::blue);
    EXPECT_EQ(bar.trackBorderColor(), QColor(Qt::blue));

    // At 0.6 the fill is 120 wide and ends at x = 123, so x = 50 is in the fill and x = 180 is in
    // the track.
    bar.setProgress(0.6);
    QImage image(206, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    bar.paint(painter, QRectF(0, 0, 206, 20));
    painter.end();
    EXPECT_EQ(image.pixel(50, 10), BaseView::defaultForeground().rgb()); // inside the fill
    EXPECT_EQ(image.pixel(180, 10), BaseView::defaultBackground().rgb()); // track beyond it
    tessarin::testing::saveScreenshot(bar, QStringLiteral("progress-bar"));
}
