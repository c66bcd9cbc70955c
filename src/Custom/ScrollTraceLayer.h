#pragma once
// The scrolling graph's data line kept as an image between repaints. The measurement
// screen repaints a sweeping trace about 60 times a second while only a few slots change
// per repaint: the layer redraws just the strips around the changed slots and starts over
// only when the scale, the size or the pen changes. Printing never uses it.
#include "GraphGeometry.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

#include <optional>

class QPainter;

namespace tessarin::graph {

struct TraceStyle {
    qreal lineWidth = 1.5;
    QColor lineColor;
    QSize pixelSize;
    qreal devicePixelRatio = 1;

    bool operator==(const TraceStyle&) const = default;
};

class ScrollTraceLayer {
public:
    // The line for `values` at `layout`, brought up to date from what was drawn last time.
    const QImage& update(const QList<double>& values, const ScrollLayout& layout, const TraceStyle& style);

    // Full redraws since creation: lets tests see that a sweep step stays incremental.
    int fullRedraws() const { return fullRedraws_; }

private:
    void redrawAll(const QList<double>& values, const ScrollLayout& layout, const TraceStyle& style);
    struct SlotSpan {
        std::int64_t first = 0;
        std::int64_t last = 0;
    };

    static QRect stripFor(const SlotSpan& span, const ScrollLayout& layout, qreal lineWidth);
    void clearStrip(const QRect& strip);
    void redrawStrip(QPainter& painter, const QList<double>& values, const ScrollLayout& layout,
                     const SlotSpan& span, qreal lineWidth);

    QImage image_;
    QList<double> drawnValues_;
    std::optional<ScrollLayout> drawnLayout_;
    std::optional<TraceStyle> drawnStyle_;
    int fullRedraws_ = 0;
};

} // namespace tessarin::graph
