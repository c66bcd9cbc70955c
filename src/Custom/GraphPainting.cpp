#include "GraphPainting.h"

#include "ViewDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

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
    QPolygonF run;
    for (const QPolygonF& upward : upwardRuns) {
        run.resize(upward.size());
        for (qsizetype i = 0; i < upward.size(); ++i)
            run[i] = view::qtPoint(bounds, upward[i]);
        painter.drawPolyline(run);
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
