/*
 * Pure arithmetic from values and sizes to shapes in upward coordinates, with no painter involved.
 * barShare turns a value into a 0–1 share, which barRect stretches over the area and cornerRadius
 * rounds. guideMarker places the reference interval on that same scale through positionOnLength.
 * gradientDirection and angleGradientLine give the ends of each gradient. Callers convert the
 * results to Qt's downward coordinates themselves.
 */
#include "BarGraphGeometry.h"

#include <cmath>
#include <numbers>

namespace tessarin::graph {
namespace {

// Position of a value on the area's length; the far edge for an empty range.
double positionOnLength(double value, double minValue, double maxValue, double length)
{
    const double range = maxValue - minValue;
    if (range == 0)
        return length;
    // Example: value 75 on 50..100 over a length of 200 gives 25 / 50 × 200 = 100. Only an exactly
    // equal min and max counts as empty.
    return (value - minValue) / range * length;
}

} // namespace

GradientDirection gradientDirection(GRADIENT_DIR direction)
{
    switch (direction) {
    // Start and end are in the upward unit square. TTB starts at the top edge, (0.5, 1), and ends
    // at the bottom, which is 270°, pointing down.
    case GRADIENT_DIR::LTR: return {{0, 0.5}, {1, 0.5}, 0};
    case GRADIENT_DIR::RTL: return {{1, 0.5}, {0, 0.5}, 180};
    case GRADIENT_DIR::TTB: return {{0.5, 1}, {0.5, 0}, 270};
    case GRADIENT_DIR::BTT: return {{0.5, 0}, {0.5, 1}, 90};
    case GRADIENT_DIR::LTTRB: return {{0, 1}, {1, 0}, 315};
    case GRADIENT_DIR::RBTLB: return {{1, 0}, {0, 1}, 135};
    case GRADIENT_DIR::RTTLB: return {{1, 1}, {0, 0}, 225};
    case GRADIENT_DIR::LBTRT: return {{0, 0}, {1, 1}, 45};
    }
    // Reached only for a value outside the listed enumerators; it is drawn like LTR.
    return {{0, 0.5}, {1, 0.5}, 0};
}

QLineF angleGradientLine(const QRectF& qtRect, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    // Counter-clockwise in upward coordinates is clockwise on Qt's downward Y.
    const QPointF along(std::cos(radians), -std::sin(radians));
    // Half the rectangle's extent along the direction. For a 100 × 20 rectangle, 0° gives 50 (from
    // the left middle to the right middle), and 90° gives 10. At 90° the start lies below the
    // centre on Qt's Y axis, so the gradient runs bottom to top, matching BTT.
    const double halfLength =
        (std::abs(qtRect.width() * along.x()) + std::abs(qtRect.height() * along.y())) / 2.0;
    const QPointF centre = qtRect.center();
    return {centre - along * halfLength, centre + along * halfLength};
}

std::optional<double> barShare(double value, double minValue, double maxValue)
{
    // NaN or infinity in any input means no bar rather than a bar of undefined length.
    if (!std::isfinite(value) || !std::isfinite(minValue) || !std::isfinite(maxValue))
        return std::nullopt;
    // Example: 120 on 0..100 clamps to 100, giving a share of 1.0, and −5 clamps to 0, giving 0.
    double clamped = value;
    if (value < minValue)
        clamped = minValue;
    else if (value > maxValue)
        clamped = maxValue;
    return positionOnLength(clamped, minValue, maxValue, 1.0);
}

QRectF barRect(QSizeF area, BAR_MODE mode, double share, double barGab)
{
    // Example: a 200 × 40 area, share 0.5, barGab 10 gives (0, 5, 100, 30). A vertical bar starts
    // at y = 0, the bottom in upward coordinates.
    if (mode == BAR_MODE::Horizontal)
        return {0, barGab / 2, share * area.width(), area.height() - barGab};
    return {barGab / 2, 0, area.width() - barGab, share * area.height()};
}

double cornerRadius(QSizeF area, BAR_MODE mode)
{
    return (mode == BAR_MODE::Horizontal ? area.height() : area.width()) / 2.0;
}

std::optional<std::array<QLineF, 3>> guideMarker(QSizeF area, BAR_MODE mode, double minValue,
                                                 double maxValue, const GuideInterval& guide)
{
    const bool horizontal = mode == BAR_MODE::Horizontal;
    const double length = horizontal ? area.width() : area.height();
    const double low = positionOnLength(guide.minGuideLine, minValue, maxValue, length);
    const double high = positionOnLength(guide.maxGuideLine, minValue, maxValue, length);
    // Half the length of each cap. Example: guide 40..50 on 0..100 over a width of 200 gives low
    // 80, high 100, and caps 6 long.
    const double cap = 2 * guide.guideLineWidth;
    if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(cap))
        return std::nullopt;
    if (horizontal) {
        const double middle = area.height() / 2;
        return std::array<QLineF, 3>{QLineF(low, middle, high, middle),
                                     QLineF(low, middle - cap, low, middle + cap),
                                     QLineF(high, middle - cap, high, middle + cap)};
    }
    const double middle = area.width() / 2;
    return std::array<QLineF, 3>{QLineF(middle, low, middle, high),
                                 QLineF(middle - cap, low, middle + cap, low),
                                 QLineF(middle - cap, high, middle + cap, high)};
}

} // namespace tessarin::graph
