#pragma once
// Drawing pieces shared by the graph views: the named colours they use, their pens (flat
// caps and miter joins, so that ends stop exactly where the geometry says) and the
// conversion of upward runs and label boxes into the painter's coordinates.
#include <QColor>
#include <QList>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tessarin::graph {

inline QColor lightGrayColor() { return QColor(170, 170, 170); }
inline QColor grayColor() { return QColor(128, 128, 128); }
inline QColor greenColor() { return QColor(0, 255, 0); }

QPen strokePen(const QColor& color, qreal width);

// The colour at `index`, or `fallback` when the list is shorter than the list it colours.
QColor colorAt(const QList<QColor>& colors, qsizetype index, const QColor& fallback);

// Strokes each upward run as one polyline inside `bounds`.
void strokeRuns(QPainter& painter, const QRectF& bounds, const QList<QPolygonF>& upwardRuns);

// The one-pixel frame around the view.
void strokeOutline(QPainter& painter, const QRectF& bounds);

// A label's box at the system font of `points`, and the label drawn from the top-left of an
// upward box (the box's lower edge is its upward y).
QSizeF labelSize(const QPainter& painter, const QString& text, qreal points);
void drawLabel(QPainter& painter, const QRectF& bounds, const QRectF& upwardBox, const QString& text,
               const QColor& color, qreal points);

} // namespace tessarin::graph
