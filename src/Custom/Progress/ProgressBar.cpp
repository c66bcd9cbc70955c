/*
 * Draws a rounded track with an inset fill whose width follows progress, eased out over half a
 * second unless `animated` is false. `configureLayers` takes the geometry from the size at
 * construction and creates the fill animation, `notifyViewRedesigned` copies the border and
 * foreground colours into the painted state, `updateProgress` retargets the fill, and `paint`
 * draws background, fill and border in that order.
 */
#include "ProgressBar.h"

#include "TimingCurves.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

namespace tessarin::progress {

ProgressBar::ProgressBar(QSize frameSize, QWidget* parent) : DeterminateAnimation(frameSize, parent)
{
    configureLayers();
}

void ProgressBar::configureLayers()
{
    DeterminateAnimation::configureLayers();
    // Geometry is read once; a later resize moves neither the track nor the fill frame.
    track_ = QRectF(QPointF(0, 0), QSizeF(size()));
    fillFrame_ = track_.adjusted(fillInset, fillInset, -fillInset, -fillInset);
    // Starts at the full inner width: a 200-wide track with inset 3 gives 194.
    fillWidth_ = track_.width() - 2 * fillInset;
    targetFillWidth_ = fillWidth_;
    fillAnimation_ = new QPropertyAnimation(this, "fillWidth", this);
    fillAnimation_->setDuration(progressDurationMs);
    fillAnimation_->setEasingCurve(easeOutCurve());
}

void ProgressBar::notifyViewRedesigned()
{
    DeterminateAnimation::notifyViewRedesigned();
    // Half the height gives fully round ends: a 20-high bar gets radius 10.
    setLayerCornerRadius(height() / 2.0);
    trackBorderColor_ = borderColor_;
    fillColor_ = foreground();
}

void ProgressBar::setBorderColor(const QColor& color)
{
    borderColor_ = color;
    notifyViewRedesigned();
}

void ProgressBar::updateProgress()
{
    // Progress 0.5 on a 200-wide track gives (200 − 6) × 0.5 = 97.
    targetFillWidth_ = (track_.width() - 2 * fillInset) * progress();
    // Stopping first lets a new target start from the current width, even in the middle of an
    // animation.
    fillAnimation_->stop();
    if (animated()) {
        fillAnimation_->setStartValue(fillWidth_);
        fillAnimation_->setEndValue(targetFillWidth_);
        fillAnimation_->start();
    } else {
        setFillWidth(targetFillWidth_);
    }
}

void ProgressBar::setFillWidth(qreal width)
{
    fillWidth_ = width;
    update();
}

QRectF ProgressBar::fillRect() const
{
    return {fillFrame_.topLeft(), QSizeF(fillWidth_, fillFrame_.height())};
}

void ProgressBar::paint(QPainter& painter, const QRectF& bounds) const
{
    DeterminateAnimation::paint(painter, bounds);
    const QPointF origin = bounds.topLeft();
    const QRectF fill = fillRect().translated(origin);
    // A zero-width fill draws nothing, so progress 0 shows only the track.
    if (fill.width() > 0) {
        QPainterPath fillShape;
        fillShape.addRoundedRect(fill, fill.height() / 2, fill.height() / 2);
        painter.fillPath(fillShape, fillColor_);
    }
    // The border lies inside the track, as a layer's border does.
    const QRectF track = track_.translated(origin).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(trackBorderColor_, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
}

} // namespace tessarin::progress
