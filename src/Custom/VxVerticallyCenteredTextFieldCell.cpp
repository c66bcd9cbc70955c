/*
 * Paints a label's text 10 points in from the left and centred vertically. textRect measures the
 * text's height with the label's font, width and wrap setting. drawingRectForBounds centres a
 * rectangle of that height in the contents rectangle. paintEvent draws the text into that
 * rectangle with the same flags, so what is measured is what is drawn.
 */
#include "VxVerticallyCenteredTextFieldCell.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tessarin::view {

VxVerticallyCenteredTextFieldCell::VxVerticallyCenteredTextFieldCell(QWidget* parent) : QLabel(parent) {}

QRectF VxVerticallyCenteredTextFieldCell::drawingRectForBounds(const QRectF& platformRect, qreal cellHeight)
{
    QRectF drawing = platformRect;
    // The left edge is set to x = 10 itself, not 10 past platformRect's left, and the width stays
    // the whole platform width.
    drawing.moveLeft(leftInset);
    drawing.setWidth(platformRect.width());
    // Example: a rectangle 40 high and text 16 high give an excess of 24, so the top moves down 12
    // and the height becomes 16. Text as high as the rectangle or higher leaves the rectangle's
    // height and top unchanged.
    const qreal excess = platformRect.height() - cellHeight;
    if (excess > 0) {
        drawing.moveTop(platformRect.top() + excess / 2);
        drawing.setHeight(cellHeight);
    }
    return drawing;
}

QRectF VxVerticallyCenteredTextFieldCell::textRect() const
{
    const QRectF bounds = contentsRect();
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wordWrap() ? Qt::TextWordWrap : 0);
    const qreal textHeight =
        QFontMetricsF(font(), this).boundingRect(bounds.adjusted(0, 0, -leftInset, 0), flags, text()).height();
    return drawingRectForBounds(bounds, textHeight);
}

void VxVerticallyCenteredTextFieldCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wordWrap() ? Qt::TextWordWrap : 0);
    painter.drawText(textRect(), flags, text());
}

} // namespace tessarin::view
