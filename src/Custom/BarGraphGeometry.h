#pragma once
// Arithmetic of the bar views in their upward coordinates: a value's share of its range,
// the bar it makes in an area, the I-beam marker of a reference interval, and where the
// gradient of each direction starts and ends. Shared by the screen and the print bar.
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

namespace tessarin {

enum class BAR_MODE { Horizontal, Vertical };

enum class GRADIENT_DIR { LTR, RTL, TTB, BTT, LTTRB, RBTLB, RTTLB, LBTRT };

namespace graph {

// Start and end in the bar's unit square (origin bottom-left) for the screen bar, and the
// angle in degrees, counter-clockwise from +X, for the printed one.
struct GradientDirection {
    QPointF start;
    QPointF end;
    double printAngle = 0;
};

GradientDirection gradientDirection(GRADIENT_DIR direction);

// The gradient line of a printed bar at `degrees` through the centre of `qtRect` (Qt's
// downward coordinates), with its ends where the corners project onto it.
QLineF angleGradientLine(const QRectF& qtRect, double degrees);

// The clamped value's share of the range: 0 at minValue, 1 at maxValue, 1 for an empty
// range. Nothing when the value or the range is not finite: such a bar is not drawn.
std::optional<double> barShare(double value, double minValue, double maxValue);

// The bar for a share of the area's length, inset barGab ÷ 2 on both sides across it.
QRectF barRect(QSizeF area, BAR_MODE mode, double share, double barGab);

// The corner radius of a rounded bar: half the area across the bar, not half the bar.
double cornerRadius(QSizeF area, BAR_MODE mode);

struct GuideInterval {
    double minGuideLine = 40;
    double maxGuideLine = 50;
    double guideLineWidth = 1.5;
};

// The marker's three segments: the span along the middle of the area, then the caps at the
// lower and the upper end. Not clamped; nothing when an end is not finite.
std::optional<std::array<QLineF, 3>> guideMarker(QSizeF area, BAR_MODE mode, double minValue,
                                                 double maxValue, const GuideInterval& guide);

} // namespace graph
} // namespace tessarin
