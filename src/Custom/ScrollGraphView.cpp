/*
 * Keeps a list of sampled values and draws them as one line over `maxXCount` slots, with optional
 * guide lines, labels and an outline. addValue either scrolls the list or overwrites slots in a
 * sweep, then rescales Y when `autoYGain` is set. paint and paintEvent share one layer order
 * through paintLayers. paint strokes the line straight onto any painter, while paintEvent draws it
 * from the cached `traceLayer_` image.
 */
#include "ScrollGraphView.h"

#include "ViewDrawing.h"

#include <QPainter>

#include <cmath>

namespace tessarin {
namespace {

constexpr qreal guideWidthShare = 0.5;
constexpr qreal labelPoints = 10;
constexpr QPointF labelOffset{2, 8}; // from the guide line's foot, upwards

} // namespace

ScrollGraphView::ScrollGraphView(QWidget* parent)
    : QWidget(parent)
{
}

ScrollGraphView::ScrollGraphView(const QRectF& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame.toAlignedRect());
}

void ScrollGraphView::addValue(double value)
{
    const auto held = static_cast<std::int64_t>(dataFloats.size());
    if (graphMode == GRAPH_MODE::Scroll) {
        // The count is taken before appending, so the list settles at maxXCount + 1 values: with
        // maxXCount 300 and 301 held, one is dropped and one added.
        if (held > maxXCount)
            dataFloats.removeFirst();
        dataFloats.append(value);
        isClearGap = false;
    } else if (held > maxXCount) {
        // Slots wrap from the last one back to 0, so redrawIndex always names a held slot.
        if (redrawIndex < 0 || redrawIndex >= held)
            redrawIndex = 0;
        // Sweep mode only starts overwriting once more than maxXCount values are held; until then
        // it grows as in Scroll mode.
        dataFloats[redrawIndex] = value;
        if (++redrawIndex >= held)
            redrawIndex = 0;
        // Set only while sweeping, so the layout blanks `redrawGap` slots ahead of the newest
        // value.
        isClearGap = true;
    } else {
        dataFloats.append(value);
        isClearGap = false;
        redrawIndex = 0;
    }
    if (autoYGain) {
        // When no range comes back, the previous Y range stays in force.
        if (const auto range = graph::autoYRange(dataFloats)) {
            maxYval = range->maxYval;
            minYval = range->minYval;
        }
    }
}

void ScrollGraphView::clearGraph()
{
    // The Y range, redrawIndex and mode stay as they were; only the lists are emptied.
    dataFloats.clear();
    guideLineY.clear();
    guideLineYColor.clear();
    guideLineX.clear();
    guideLineXColor.clear();
    guideLableX.clear();
    guideLableXColor.clear();
    // With the next frame: a screen that empties its graphs while it is made ready to appear
    // must not be put on the display half made.
    update();
}

graph::ScrollLayout ScrollGraphView::layoutFor(const QRectF& bounds) const
{
    // Field order must follow ScrollLayout's members, since this is aggregate initialisation.
    return {bounds.width(), bounds.height(), {maxYval, minYval}, maxXCount, graphMode,
            redrawIndex, redrawGap, isClearGap};
}

template <typename DrawLine>
void ScrollGraphView::paintLayers(QPainter& painter, const QRectF& bounds, DrawLine drawLine) const
{
    // Layers go bottom to top: horizontal guides, then the data line, then vertical guides with
    // labels, then the outline. save/restore hands the caller's painter back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    drawHorizontalGuides(painter, bounds);
    drawLine();
    drawVerticalGuides(painter, bounds);
    if (isOutline)
        graph::strokeOutline(painter, bounds);
    painter.restore();
}

void ScrollGraphView::paint(QPainter& painter, const QRectF& bounds) const
{
    // Draws without the cached image, so pages sent to a printer get vector strokes.
    paintLayers(painter, bounds, [&] { drawDataLine(painter, bounds); });
}

void ScrollGraphView::drawDataLine(QPainter& painter, const QRectF& bounds) const
{
    painter.setPen(graph::strokePen(lineColor, lineWidth));
    graph::strokeRuns(painter, bounds, graph::scrollDataRuns(dataFloats, layoutFor(bounds)));
}

void ScrollGraphView::drawHorizontalGuides(QPainter& painter, const QRectF& bounds) const
{
    const graph::YRange range{maxYval, minYval};
    for (qsizetype j = 0; j < guideLineY.size(); ++j) {
        const double y = graph::valueY(guideLineY[j], range, bounds.height());
        if (!std::isfinite(y))
            continue;
        painter.setPen(graph::strokePen(graph::colorAt(guideLineYColor, j, lineColor),
                                        lineWidth * guideWidthShare));
        painter.drawLine(view::qtPoint(bounds, {0, y}), view::qtPoint(bounds, {bounds.width(), y}));
    }
}

void ScrollGraphView::drawVerticalGuides(QPainter& painter, const QRectF& bounds) const
{
    for (qsizetype m = 0; m < guideLineX.size(); ++m) {
        const double x = graph::slotX(guideLineX[m], maxXCount, bounds.width());
        if (!std::isfinite(x))
            continue;
        painter.setPen(graph::strokePen(graph::colorAt(guideLineXColor, m, lineColor),
                                        lineWidth * guideWidthShare));
        painter.drawLine(view::qtPoint(bounds, {x, 0}), view::qtPoint(bounds, {x, bounds.height()}));
        // Labels pair with guides by index; a guide without a matching label is drawn bare.
        if (m >= guideLableX.size())
            continue;
        const QString& text = guideLableX[m];
        const QSizeF size = graph::labelSize(painter, text, labelPoints);
        graph::drawLabel(painter, bounds, QRectF(QPointF(x, 0) + labelOffset, size), text,
                         graph::colorAt(guideLableXColor, m, lineColor), labelPoints);
    }
}

void ScrollGraphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    const qreal ratio = devicePixelRatioF();
    // The pixel size includes the device ratio, so a change of screen density changes the style
    // and forces a full redraw of the layer.
    const graph::TraceStyle style{lineWidth, lineColor,
                                  (bounds.size() * ratio).toSize(), ratio};
    paintLayers(painter, bounds, [&] {
        painter.drawImage(bounds.topLeft(), traceLayer_.update(dataFloats, layoutFor(bounds), style));
    });
}

} // namespace tessarin
