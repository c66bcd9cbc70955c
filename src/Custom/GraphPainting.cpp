#include "GraphPainting.h"

#include "ViewDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessarin::graph {

QPen strokePen(const QColor& color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QColor colorAt(const QList<QColor>& colors, qsizetype index, const QColor& fallback)
{
    return index >= 0 && index < colors.size() ? colors[index] : fallback;
}

void strokeRuns(QPainter& painter, const QRectF& bounds, const QList<QPolygonF>& upwardRuns)
{
    // Qt's raster stroker slows down sharply with the length of one polyline (a 2500-point
    // trace takes over 20 ms). A dense run, whose steps are narrower than the pen, is
    // stroked in short pieces that cost a tenth of that; its joins are below a pixel, so
    // the seams between pieces do not show. Sparse runs keep every join.
    constexpr qsizetype pieceSegments = 16;
    const qreal penWidth = painter.pen().widthF();
    QPolygonF run;
    for (const QPolygonF& upward : upwardRuns) {
        run.resize(upward.size());
        for (qsizetype i = 0; i < upward.size(); ++i)
            run[i] = view::qtPoint(bounds, upward[i]);
        const qreal step = run.size() > 1
            ? std::abs(run.last().x() - run.first().x()) / static_cast<qreal>(run.size() - 1)
            : 0;
        if (run.size() <= pieceSegments + 1 || step >= penWidth) {
            painter.drawPolyline(run);
            continue;
        }
        for (qsizetype start = 0; start + 1 < run.size(); start += pieceSegments) {
            const qsizetype count = std::min(pieceSegments + 1, run.size() - start);
            painter.drawPolyline(run.constData() + start, static_cast<int>(count));
        }
    }
}

void strokeOutline(QPainter& painter, const QRectF& bounds)
{
    painter.setPen(strokePen(lightGrayColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds);
}

QSizeF labelSize(const QPainter& painter, const QString& text, qreal points)
{
    const QFontMetricsF metrics(view::viewFont(painter, points), painter.device());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void drawLabel(QPainter& painter, const QRectF& bounds, const QRectF& upwardBox, const QString& text,
               const QColor& color, qreal points)
{
    painter.setFont(view::viewFont(painter, points));
    painter.setPen(color);
    painter.drawText(view::qtRect(bounds, upwardBox), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     text);
}

} // namespace tessarin::graph
