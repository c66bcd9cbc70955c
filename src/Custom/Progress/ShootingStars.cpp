/*
 * Moves two star centres along a bar through Qt properties and fills a rectangle at each.
 * `configureLayers` fixes the sizes from the size at construction and builds the looping sweeps.
 * `startAnimation` and `stopAnimation`, called from `setAnimate`, run or reset the sweeps, and
 * show and hide events pause and resume them while `running_` is set.
 */
#include "ShootingStars.h"

#include "TimingCurves.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace tessarin::progress {

ShootingStars::ShootingStars(QSize frameSize, QWidget* parent) : IndeterminateAnimation(frameSize, parent)
{
    configureLayers();
}

void ShootingStars::configureLayers()
{
    IndeterminateAnimation::configureLayers();
    bounds_ = size();
    // For a 290 × 8 bar the stars are 12 × 8, star 1 rests at 4 and star 2 at 145, the sweep runs
    // from −8 to 261, and star 2's lead-in ends at 290.
    const qreal h = bounds_.height();
    const qreal w = bounds_.width();
    setLayerCornerRadius(0);
    starSize_ = QSizeF(1.5 * h, h);
    star1Rest_ = 0.5 * h;
    star2Rest_ = w / 2;
    star1X_ = star1Rest_;
    star2X_ = star2Rest_;

    star1Sweep_ = makeSweep("star1X", sweepStart(), sweepEnd(), animationDurationMs);
    // A loop count of −1 repeats the sweep until it is stopped.
    star1Sweep_->setLoopCount(-1);

    // The group plays the lead-in once and then hands over to a sweep that loops without end, so
    // star 2 trails star 1 by the lead-in's half second.
    star2Run_ = new QSequentialAnimationGroup(this);
    star2Run_->addAnimation(makeSweep("star2X", star2Rest_, leadInEnd(), leadInDurationMs));
    QPropertyAnimation* star2Sweep = makeSweep("star2X", sweepStart(), sweepEnd(), animationDurationMs);
    star2Sweep->setLoopCount(-1);
    star2Run_->addAnimation(star2Sweep);
}

QPropertyAnimation* ShootingStars::makeSweep(const QByteArray& property, qreal from, qreal to, int durationMs)
{
    // Parented to the view, so the animation is deleted with it.
    auto* animation = new QPropertyAnimation(this, property, this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(durationMs);
    animation->setEasingCurve(easeInCurve());
    return animation;
}

qreal ShootingStars::sweepStart() const { return -bounds_.height(); }
qreal ShootingStars::sweepEnd() const { return 0.9 * bounds_.width(); }
qreal ShootingStars::leadInEnd() const { return bounds_.width(); }

void ShootingStars::notifyViewRedesigned()
{
    IndeterminateAnimation::notifyViewRedesigned();
    starColor_ = foreground();
}

void ShootingStars::setStar1X(qreal x)
{
    star1X_ = x;
    update();
}

void ShootingStars::setStar2X(qreal x)
{
    star2X_ = x;
    update();
}

QRectF ShootingStars::starRect(qreal centreX) const
{
    return {centreX - starSize_.width() / 2, 0, starSize_.width(), starSize_.height()};
}

bool ShootingStars::isTicking() const
{
    // Only star 1's sweep is checked, because it is paused and resumed together with star 2's
    // group.
    return star1Sweep_->state() == QAbstractAnimation::Running;
}

void ShootingStars::startAnimation()
{
    running_ = true;
    star1Sweep_->start();
    star2Run_->start();
    // Starting and then pausing at once means a hidden view never ticks until `showEvent` resumes
    // it.
    if (!isVisible()) {
        star1Sweep_->pause();
        star2Run_->pause();
    }
}

void ShootingStars::stopAnimation()
{
    running_ = false;
    star1Sweep_->stop();
    star2Run_->stop();
    // Written after stopping, so both stars return to rest and the view repaints, even when star 2
    // was still in its lead-in.
    setStar1X(star1Rest_);
    setStar2X(star2Rest_);
}

void ShootingStars::showEvent(QShowEvent* event)
{
    IndeterminateAnimation::showEvent(event);
    // The `running_` guard leaves a stopped view at rest when it is shown again.
    if (running_) {
        star1Sweep_->resume();
        star2Run_->resume();
    }
}

void ShootingStars::hideEvent(QHideEvent* event)
{
    IndeterminateAnimation::hideEvent(event);
    if (running_) {
        star1Sweep_->pause();
        star2Run_->pause();
    }
}

void ShootingStars::paint(QPainter& painter, const QRectF& bounds) const
{
    IndeterminateAnimation::paint(painter, bounds);
    // The stars keep the geometry of creation; they are placed from the view's top-left.
    for (const qreal centre : {star1X_, star2X_})
        painter.fillRect(starRect(centre).translated(bounds.topLeft()), starColor_);
}

} // namespace tessarin::progress
