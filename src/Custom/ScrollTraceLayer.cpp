#include "ScrollTraceLayer.h"

#include "GraphPainting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessarin::graph {
namespace {

// What can change between two repaints without moving or rescaling the other slots.
bool sameScale(const ScrollLayout& a, const ScrollLayout& b)
{
    const auto sameNumber = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.width == b.width && a.height == b.height && sameNumber(a.range.maxYval, b.range.maxYval)
        && sameNumber(a.range.minYval, b.range.minYval) && a.maxXCount == b.maxXCount
        && a.graphMode == b.graphMode;
}

bool sameSlot(double a, bool shownA, double b, bool shownB)
{
    if (shownA != shownB)
        return false;
    return !shownA || std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

void ScrollTraceLayer::clearStrip(const QRect& strip)
{
    // Transparent is all-zero bytes in this format; a clipped Clear fill through the painter
    // costs several times more on a strip as tall as the view.
    const qreal ratio = image_.devicePixelRatio();
    const QRect pixels = QRectF(QPointF(strip.topLeft()) * ratio, QSizeF(strip.size()) * ratio)
                             .toAlignedRect()
                             .intersected(image_.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        std::memset(reinterpret_cast<QRgb*>(image_.scanLine(y)) + pixels.left(), 0,
                    static_cast<std::size_t>(pixels.width()) * sizeof(QRgb));
}

const QImage& ScrollTraceLayer::update(const QList<double>& values, const ScrollLayout& layout,
                                       const TraceStyle& style)
{
    if (style.pixelSize.isEmpty()) {
        image_ = QImage();
        drawnLayout_.reset();
        return image_;
    }
    if (!drawnLayout_ || !drawnStyle_ || *drawnStyle_ != style || !sameScale(*drawnLayout_, layout)
        || layout.maxXCount <= 0) {
        redrawAll(values, layout, style);
        return image_;
    }
    // Slots whose picture changed: a new value, or a slot that entered or left the gap.
    const std::int64_t count = std::max(values.size(), drawnValues_.size());
    const auto shownNow = [&](std::int64_t i) {
        return i < values.size() && isSlotShown(i, values[i], layout);
    };
    const auto shownBefore = [&](std::int64_t i) {
        return i < drawnValues_.size() && isSlotShown(i, drawnValues_[i], *drawnLayout_);
    };
    const auto differs = [&](std::int64_t j) {
        return !sameSlot(j < values.size() ? values[j] : 0, shownNow(j),
                         j < drawnValues_.size() ? drawnValues_[j] : 0, shownBefore(j));
    };
    QList<SlotSpan> changed;
    for (std::int64_t i = 0; i < count; ++i) {
        if (!differs(i))
            continue;
        std::int64_t last = i;
        while (last + 1 < count && differs(last + 1))
            ++last;
        changed.append({i, last});
        i = last;
    }
    // The strips are cleared before a painter holds the image.
    for (const SlotSpan& span : changed)
        clearStrip(stripFor(span, layout, style.lineWidth));
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(strokePen(style.lineColor, style.lineWidth));
    for (const SlotSpan& span : changed)
        redrawStrip(painter, values, layout, span, style.lineWidth);
    painter.end();
    drawnValues_ = values;
    drawnLayout_ = layout;
    return image_;
}

void ScrollTraceLayer::redrawAll(const QList<double>& values, const ScrollLayout& layout,
                                 const TraceStyle& style)
{
    ++fullRedraws_;
    if (image_.size() != style.pixelSize || image_.devicePixelRatio() != style.devicePixelRatio) {
        image_ = QImage(style.pixelSize, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(style.devicePixelRatio);
    }
    image_.fill(Qt::transparent);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(strokePen(style.lineColor, style.lineWidth));
    strokeRuns(painter, QRectF(0, 0, layout.width, layout.height), scrollDataRuns(values, layout));
    painter.end();
    drawnValues_ = values;
    drawnLayout_ = layout;
    drawnStyle_ = style;
}

QRect ScrollTraceLayer::stripFor(const SlotSpan& span, const ScrollLayout& layout, qreal lineWidth)
{
    // The segments that reach the changed slots, a pen width and a pixel either side.
    const double margin = lineWidth + 1;
    const double left = slotX(static_cast<double>(span.first - 1), layout.maxXCount, layout.width) - margin;
    const double right = slotX(static_cast<double>(span.last + 1), layout.maxXCount, layout.width) + margin;
    return QRectF(left, -margin, right - left, layout.height + 2 * margin).toAlignedRect();
}

void ScrollTraceLayer::redrawStrip(QPainter& painter, const QList<double>& values,
                                   const ScrollLayout& layout, const SlotSpan& span, qreal lineWidth)
{
    // Every segment that reaches into the strip is drawn again, clipped to it, so that the
    // strip's pixels get the same coverage as in a drawing of the whole line.
    const double step = layout.width / static_cast<double>(layout.maxXCount);
    const double margin = lineWidth + 1;
    const auto reach = static_cast<std::int64_t>(std::ceil((margin + 1) / std::max(step, 1e-9)));
    painter.setClipRect(stripFor(span, layout, lineWidth));
    strokeRuns(painter, QRectF(0, 0, layout.width, layout.height),
               scrollDataRuns(values, layout, span.first - 1 - reach, span.last + 1 + reach));
    painter.setClipping(false);
}

} // namespace tessarin::graph
