/*
 * Maps sampled values to upward coordinates and splits them into pen-down polylines for the
 * scrolling graph and the line graph. Each run function walks the values and places the kept ones
 * with slotX/valueY or lineX/lineY. It feeds them to RunBuilder, which opens a new polygon after
 * every dropped value so that no segment bridges a gap. lineGraphMarkers places one marker per
 * present value in the same way.
 */
#include "GraphGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessarin::graph {
namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

bool isDrawable(QPointF point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

// Collects points into pen-down runs; a lifted pen starts a new run on the next point.
class RunBuilder {
public:
    void lift() { penDown_ = false; }
    void add(QPointF point)
    {
        if (!isDrawable(point)) {
            lift();
            return;
        }
        // A first point, or one after a lift, opens a new polygon: the points a, gap, b, c give
        // [a] and [b, c].
        if (!penDown_)
            runs_.append(QPolygonF());
        runs_.last().append(point);
        penDown_ = true;
    }
    QList<QPolygonF> take() { return std::move(runs_); }

private:
    QList<QPolygonF> runs_;
    bool penDown_ = false;
};

} // namespace

std::optional<YRange> autoYRange(std::span<const double> values)
{
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (const double value : values) {
        if (!std::isfinite(value))
            continue;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // True only when no finite value was seen, as for an empty span. One finite value gives margin
    // 0 and an empty range.
    if (lowest > highest)
        return std::nullopt;
    // Example: values 10 and 20 give margin 2, so max 22 and min 8.
    const double margin = (highest - lowest) / 5.0;
    return YRange{highest + margin, lowest - margin};
}

double valueY(double value, const YRange& range, double height)
{
    // An empty range would divide by zero, so every value then sits at height.
    if (range.maxYval == range.minYval)
        return height;
    return (value - range.minYval) / (range.maxYval - range.minYval) * height;
}

double slotX(double slot, std::int64_t maxXCount, double width)
{
    if (maxXCount <= 0)
        return notANumber;
    return slot / static_cast<double>(maxXCount) * width;
}

bool isSlotShown(std::int64_t slot, double value, const ScrollLayout& layout)
{
    if (!std::isfinite(value))
        return false;
    // With 300 steps, slots 295 to 299 are hidden while redrawing.
    if (layout.graphMode == GRAPH_MODE::Redraw && slot >= layout.maxXCount - 5)
        return false;
    // A negative gap counts as zero. A redrawIndex of 100 with a gap of 50 blanks slots 100 to 150
    // inclusive.
    const std::int64_t gapEnd = layout.redrawIndex + std::max<std::int64_t>(layout.redrawGap, 0);
    return !(layout.isClearGap && slot >= layout.redrawIndex && slot <= gapEnd);
}

QList<QPolygonF> scrollDataRuns(std::span<const double> values, const ScrollLayout& layout,
                                std::int64_t firstSlot, std::int64_t lastSlot)
{
    if (layout.maxXCount <= 0)
        return {};
    // An empty span gives −1, so the loop never runs. A negative firstSlot starts at 0.
    const std::int64_t last = std::min(lastSlot, static_cast<std::int64_t>(values.size()) - 1);
    RunBuilder runs;
    for (std::int64_t i = std::max<std::int64_t>(firstSlot, 0); i <= last; ++i) {
        const double value = values[static_cast<std::size_t>(i)];
        if (!isSlotShown(i, value, layout)) {
            runs.lift();
            continue;
        }
        runs.add({slotX(static_cast<double>(i), layout.maxXCount, layout.width),
                  valueY(value, layout.range, layout.height)});
    }
    return runs.take();
}

double lineX(std::int64_t index, const LineLayout& layout)
{
    if (layout.maxXCount <= 0)
        return notANumber;
    // Example: index 2 of 5 across a width of 500 gives 200, plus the 50 inset, for 250.
    return static_cast<double>(index) / static_cast<double>(layout.maxXCount) * layout.width
        + 0.1 * layout.width;
}

double lineY(double value, const LineLayout& layout)
{
    const YRange& range = layout.range;
    if (range.maxYval == range.minYval)
        return layout.height;
    // The range fills height minus yGap, raised by half the gap. Height 230, yGap 30, range 0 to
    // 100 and value 50 give 100 + 15 = 115.
    return (layout.height - layout.yGap) * (value - range.minYval) / (range.maxYval - range.minYval)
        + layout.yGap / 2.0;
}

bool isPresentValue(double value) { return std::isfinite(value) && value >= 0; }

QList<QPolygonF> lineGraphRuns(std::span<const double> values, const LineLayout& layout)
{
    if (layout.maxXCount <= 0)
        return {};
    RunBuilder runs;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (isPresentValue(values[i]))
            runs.add({lineX(static_cast<std::int64_t>(i), layout), lineY(values[i], layout)});
        else
            runs.lift();
    }
    return runs.take();
}

QList<LineMarker> lineGraphMarkers(std::span<const double> values, const LineLayout& layout)
{
    QList<LineMarker> markers;
    if (layout.maxXCount <= 0)
        return markers;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!isPresentValue(values[i]))
            continue;
        const auto index = static_cast<std::int64_t>(i);
        const QPointF centre(lineX(index, layout), lineY(values[i], layout));
        // The index is the value's place in the span, so markers after a missing value skip an
        // index.
        if (isDrawable(centre))
            markers.append({index, centre});
    }
    return markers;
}

} // namespace tessarin::graph
