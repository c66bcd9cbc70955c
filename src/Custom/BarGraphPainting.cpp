/*
 * Turns the geometry into brushes and strokes. screenBarBrush makes a gradient relative to
 * whatever shape it fills. printBarBrush makes one fixed to the printed bar's rectangle at the
 * direction's angle. strokeGuideInterval maps the marker's upward segments into `bounds` with
 * view::qtPoint and strokes them as one path. When the inputs don't fit, each returns or draws
 * nothing rather than a partial result.
 */
#include "BarGraphPainting.h"

#include "GraphPainting.h"
#include "ViewDrawing.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tessarin::graph {
namespace {

// Unit-square points have their origin at the bottom-left; a gradient's object box at the top.
QPointF flipUnitPoint(QPointF upward) { return {upward.x(), 1.0 - upward.y()}; }

} // namespace

std::optional<QBrush> screenBarBrush(const QList<QColor>& colors, GRADIENT_DIR direction)
{
    if (colors.isEmpty())
        return std::nullopt;
    if (colors.size() == 1)
        return QBrush(colors.first());
    const GradientDirection ends = gradientDirection(direction);
    QLinearGradient gradient(flipUnitPoint(ends.start), flipUnitPoint(ends.end));
    // In object mode the points are relative to the filled shape's bounding box, so every colour
    // shows across the bar at any length.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    // Stops are evenly spaced: three colours sit at 0, 0.5 and 1. A single colour never reaches
    // here, so `last` is never zero.
    const double last = static_cast<double>(colors.size() - 1);
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.setColorAt(static_cast<double>(i) / last, colors[i]);
    return QBrush(gradient);
}

std::optional<QBrush> printBarBrush(const QList<QColor>& colors, const QList<double>& locations,
                                    GRADIENT_DIR direction, const QRectF& qtBar)
{
    if (colors.size() < 2 || colors.size() != locations.size())
        return std::nullopt;
    QGradientStops stops;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        // Written as a negated range test so that a NaN location is rejected too.
        if (!(locations[i] >= 0 && locations[i] <= 1))
            return std::nullopt;
        stops.append({locations[i], colors[i]});
    }
    // Qt expects stops in ascending order. A stable sort keeps stops at equal locations in the
    // order given, which makes a hard edge between them.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    const QLineF line = angleGradientLine(qtBar, gradientDirection(direction).printAngle);
    QLinearGradient gradient(line.p1(), line.p2());
    gradient.setStops(stops);
    return QBrush(gradient);
}

void strokeGuideInterval(QPainter& painter, const QRectF& bounds, BAR_MODE mode, double minValue,
                         double maxValue, const GuideInterval& guide, const QColor& color)
{
    const auto marker = guideMarker(bounds.size(), mode, minValue, maxValue, guide);
    if (!marker)
        return;
    QPainterPath path;
    // moveTo before each segment keeps the span and the two caps as separate strokes instead of
    // one joined line.
    for (const QLineF& segment : *marker) {
        path.moveTo(view::qtPoint(bounds, segment.p1()));
        path.lineTo(view::qtPoint(bounds, segment.p2()));
    }
    painter.setPen(strokePen(color, guide.guideLineWidth));
    // Without NoBrush the painter's current brush would fill the open path.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace tessarin::graph
