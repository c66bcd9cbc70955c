/*
 * Draws the bar and drives its glide. paintEvent first calls followValue, which compares the
 * target share with heading_ and, on a change, restarts glide_ from the share on screen. Each
 * frame of glide_ triggers another repaint. While glide_ runs, paint reads the animated share;
 * otherwise it computes the target share directly. Field changes therefore take effect only once
 * the owner asks for an update.
 */
#include "BarGraphView.h"

#include "BarGraphPainting.h"
#include "ViewDrawing.h"

#include <QPainter>

namespace tessarin {

BarGraphView::BarGraphView(QWidget* parent)
    : QWidget(parent)
{
    setUpGlide();
}

BarGraphView::BarGraphView(const QRectF& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame.toAlignedRect());
    setUpGlide();
}

void BarGraphView::setUpGlide()
{
    glide_.setDuration(glideMilliseconds);
    glide_.setEasingCurve(QEasingCurve::Linear);
    // Each animation step repaints, and shownShare then reads the step's current value.
    connect(&glide_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void BarGraphView::setGradientColors(const QList<QColor>& colors) { gradientColor = colors; }

std::optional<double> BarGraphView::shownShare() const
{
    if (glide_.state() == QAbstractAnimation::Running)
        return glide_.currentValue().toDouble();
    // After the glide ends this equals heading_, the glide's end value.
    return graph::barShare(value, minValue, maxValue);
}

void BarGraphView::followValue()
{
    const std::optional<double> target = graph::barShare(value, minValue, maxValue);
    // Two undrawable bars compare equal, so a bar that stays undrawable is left alone.
    if (target == heading_)
        return; // the measurement screen asks for display per block with the same value
    // Example: gliding from 0.2 to 0.8 and now at 0.5, a new target of 0.3 glides from 0.5 to 0.3,
    // not from 0.8.
    const std::optional<double> from = glide_.state() == QAbstractAnimation::Running
        ? std::optional<double>(glide_.currentValue().toDouble())
        : heading_;
    glide_.stop();
    heading_ = target;
    // A first picture, a bar that was not drawn, or a bar that must not glide is shown at once.
    if (drawNoAction || !target || !from)
        return;
    glide_.setStartValue(*from);
    glide_.setEndValue(*target);
    glide_.start();
}

void BarGraphView::paint(QPainter& painter, const QRectF& bounds) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF area = bounds.size();
    const std::optional<double> share = shownShare();
    // No brush when there are no colours; the guide marker is still drawn.
    const std::optional<QBrush> brush = graph::screenBarBrush(gradientColor, gradientDriection);
    if (share && brush) {
        const QRectF bar = view::qtRect(bounds, graph::barRect(area, barMode, *share, barGab));
        painter.setPen(Qt::NoPen);
        painter.setBrush(*brush);
        if (shouldRoundCorners) {
            // Example: an area 40 high with barGab 10 gives a 30-high bar with radius 20.
            const double radius = graph::cornerRadius(area, barMode);
            painter.drawRoundedRect(bar, radius, radius);
        } else {
            painter.drawRect(bar);
        }
    }
    if (shouldGuidLine)
        graph::strokeGuideInterval(painter, bounds, barMode, minValue, maxValue,
                                   {minGuideLine, maxGuideLine, guideLineWidth}, guideLineColor);
    painter.restore();
}

void BarGraphView::paintEvent(QPaintEvent*)
{
    // Only a real paint event starts a glide; paint itself is const and draws the current state,
    // whoever calls it.
    followValue();
    QPainter painter(this);
    paint(painter, rect());
}

} // namespace tessarin
