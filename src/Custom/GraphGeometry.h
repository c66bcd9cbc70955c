#pragma once
// Arithmetic of the line-drawing graphs (scrolling graph and line graph), in the views' own
// upward coordinates: x from the left edge, y from the bottom edge. Nothing here paints, so
// every position can be checked without a widget; the views only convert and stroke.
#include <QList>
#include <QPointF>
#include <QPolygonF>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace tessarin {

enum class GRAPH_MODE { Scroll, Redraw };

namespace graph {

struct YRange {
    double maxYval = 0;
    double minYval = 0;
};

// The range that leaves a fifth of the data's spread free above and below it. Values that
// are not finite are left out, so one broken value does not blank the whole trace; with no
// finite value there is no range to set.
std::optional<YRange> autoYRange(std::span<const double> values);

// Upward y of a value on a range mapped onto `height`; the top edge when the range is empty.
double valueY(double value, const YRange& range, double height);

// Scrolling graph: slot i of `maxXCount` steps across `width`. Not a number when there are no
// steps, so that callers draw nothing rather than divide by zero.
double slotX(double slot, std::int64_t maxXCount, double width);

struct ScrollLayout {
    double width = 0;
    double height = 0;
    YRange range;
    std::int64_t maxXCount = 300;
    GRAPH_MODE graphMode = GRAPH_MODE::Scroll;
    std::int64_t redrawIndex = 0;
    std::int64_t redrawGap = 50;
    bool isClearGap = false;
};

// Whether slot `slot` holding `value` is drawn: a sweeping graph hides its last six slots
// and, while overwriting, leaves the slots redrawIndex … redrawIndex + redrawGap blank (the
// gap never wraps); a value that is not finite is skipped.
bool isSlotShown(std::int64_t slot, double value, const ScrollLayout& layout);

// The pen-down runs of the data line over the slots firstSlot … lastSlot; a slot that is
// not shown breaks the line.
QList<QPolygonF> scrollDataRuns(std::span<const double> values, const ScrollLayout& layout,
                                std::int64_t firstSlot = 0,
                                std::int64_t lastSlot = std::numeric_limits<std::int64_t>::max());

// Line graph: index i stands at i ÷ maxXCount of the width, a tenth of the width in.
struct LineLayout {
    double width = 0;
    double height = 0;
    YRange range;
    std::int64_t maxXCount = 5;
    double yGap = 30;
};

double lineX(std::int64_t index, const LineLayout& layout);
double lineY(double value, const LineLayout& layout);

// A value is present when it is zero or more (and finite); anything else is a missing result.
bool isPresentValue(double value);

struct LineMarker {
    std::int64_t index = 0;
    QPointF centre;
};

QList<QPolygonF> lineGraphRuns(std::span<const double> values, const LineLayout& layout);
QList<LineMarker> lineGraphMarkers(std::span<const double> values, const LineLayout& layout);

} // namespace graph
} // namespace tessarin
