/*
 * Paints a bar for print: a rectangle sized by where `value` falls between `minValue` and
 * `maxValue`, filled with the stored gradient, with the guide interval optionally stroked over it.
 * `setGradientColors` keeps the colours and their evenly spaced stops in step, and `paint` serves
 * both the widget's own paint event and callers that hand in their own painter and bounds.
 */
#include "PrintBarGraphView.h"

#include "BarGraphPainting.h"
#include "ViewDrawing.h"

#include <QPainter>

namespace tessarin {

PrintBarGraphView::PrintBarGraphView(QWidget* parent)
    : QWidget(parent)
{
}

PrintBarGraphView::PrintBarGraphView(const QRectF& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame.toAlignedRect());
}

void PrintBarGraphView::setGradientColors(const QList<QColor>& colors)
{
    // With fewer than two colours neither list changes, so colours and locations keep matching
    // lengths.
    if (colors.size() < 2)
        return;
    gradientNSColor = colors;
    gradientLocations.clear();
    // Stops are i / (n − 1): three colours give last = 2 and locations 0, 0.5 and 1.
    const double last = static_cast<double>(colors.size() - 1);
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradientLocations.append(static_cast<double>(i) * (1.0 / last));
}

void PrintBarGraphView::paint(QPainter& painter, const QRectF& bounds) const
{
    // Saving and restoring keeps the antialiasing, pen and brush set here out of the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF area = bounds.size();
    // When `barShare` gives no share no bar is drawn, but the guide lines below are still stroked.
    if (const std::optional<double> share = graph::barShare(value, minValue, maxValue)) {
        const QRectF bar = view::qtRect(bounds, graph::barRect(area, barMode, *share, barGab));
        // The brush is computed from the bar's own rectangle; with no brush the bar is skipped.
        if (const auto brush = graph::printBarBrush(gradientNSColor, gradientLocations,
                                                    gradientDriection, bar)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*brush);
            painter.drawRect(bar);
        }
    }
    // Stroked after the bar, so the guide interval lies on top of it.
    if (shouldGuidLine)
        graph::strokeGuideInterval(painter, bounds, barMode, minValue, maxValue,
                                   {minGuideLine, maxGuideLine, guideLineWidth}, guideLineColor);
    painter.restore();
}

void PrintBarGraphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

} // namespace tessarin
