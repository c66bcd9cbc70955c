#pragma once
// Two rules every view and printed page shares:
// - views are laid out with Y growing upwards from the bottom edge; Qt's Y grows downwards;
// - font sizes are points of a 72-dpi screen, so one point is one unit of the view's own
//   coordinates, whatever the device (widget, image or printer) behind the painter.
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPaintDevice;
class QPainter;

namespace tessarin::view {

// Y measured upwards from the bottom of `bounds`, as a Qt (downward) Y coordinate.
inline qreal qtY(const QRectF& bounds, qreal upwardY) { return bounds.bottom() - upwardY; }

inline QPointF qtPoint(const QRectF& bounds, QPointF upward)
{
    return {bounds.left() + upward.x(), qtY(bounds, upward.y())};
}

// A rectangle given by its lower-left corner in upward coordinates, as a Qt rectangle.
inline QRectF qtRect(const QRectF& bounds, const QRectF& upward)
{
    return {bounds.left() + upward.x(), qtY(bounds, upward.y() + upward.height()),
            upward.width(), upward.height()};
}

// A font whose size is `points` units of the painter's (untransformed) coordinates, drawn
// without shaping so that a printed text reads back from the PDF.
QFont viewFont(const QPaintDevice* device, qreal points, const QString& family = {},
               QFont::Weight weight = QFont::Normal);
QFont viewFont(const QPainter& painter, qreal points, const QString& family = {},
               QFont::Weight weight = QFont::Normal);

// A font for a widget's text (labels, fields, buttons) on the screen.
QFont widgetFont(qreal points, const QString& family = {}, QFont::Weight weight = QFont::Normal);

} // namespace tessarin::view
