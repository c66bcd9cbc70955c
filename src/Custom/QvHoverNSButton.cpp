/*
 * Draws a button as a colour fill with an aspect-fitted image, switching between the normal and
 * the hover pair through `showLook`. Enter and leave events, and mouse moves while the left button
 * is held, go through `mouseEntered` and `mouseExited`, which keep `isMouseEnter_` in step with
 * the look. The release handler emits `clicked` itself when the pointer ends inside an enabled
 * button.
 */
#include "QvHoverNSButton.h"

#include "NamedImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace tessarin::view {

QvHoverNSButton::QvHoverNSButton(QWidget* parent) : QAbstractButton(parent) {}

void QvHoverNSButton::setBackground(const QColor& color, const QIcon& image, const QIcon& hoverImage)
{
    hoverBackgroundColor_ = color;
    // Both looks get the same colour, so hovering changes only the image.
    originalBackgroundColor_ = color;
    originalBackgroundImage_ = image;
    hoverBackgroundImage_ = hoverImage;
    showLook(originalBackgroundColor_, originalBackgroundImage_);
    isMouseEnter_ = false;
}

void QvHoverNSButton::setBackground(const QColor& color, const QString& imageName, const QString& hoverImageName)
{
    setBackground(color, namedImage(imageName), namedImage(hoverImageName));
}

void QvHoverNSButton::showLook(const QColor& color, const QIcon& image)
{
    shownColor_ = color;
    shownImage_ = image;
    update();
}

void QvHoverNSButton::mouseEntered()
{
    // A disabled button keeps its normal look and leaves `isMouseEnter_` false, so a later release
    // emits nothing.
    if (!isEnabled())
        return;
    showLook(hoverBackgroundColor_, hoverBackgroundImage_);
    isMouseEnter_ = true;
}

void QvHoverNSButton::mouseExited()
{
    showLook(originalBackgroundColor_, originalBackgroundImage_);
    isMouseEnter_ = false;
}

void QvHoverNSButton::enterEvent(QEnterEvent*)
{
    mouseEntered();
}

void QvHoverNSButton::leaveEvent(QEvent*)
{
    mouseExited();
}

void QvHoverNSButton::mousePressEvent(QMouseEvent* event)
{
    // The base press would draw a sunken button and track the click itself.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Clearing the down state keeps the sunken look away; a press only switches to the hover look.
    setDown(false);
    mouseEntered();
}

void QvHoverNSButton::mouseMoveEvent(QMouseEvent* event)
{
    // Without the left button held, enter and leave events already track the pointer.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && !isMouseEnter_)
        mouseEntered();
    else if (!inside && isMouseEnter_)
        mouseExited();
}

void QvHoverNSButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A release that starts outside, on a disabled button or off the button's rectangle emits
    // nothing.
    if (!isMouseEnter_ || !isEnabled() || !rect().contains(event->position().toPoint()))
        return;
    emit clicked(false);
    // After a click the normal look returns, even with the pointer still over the button.
    mouseExited();
}

void QvHoverNSButton::paint(QPainter& painter, const QRectF& bounds) const
{
    painter.fillRect(bounds, shownColor_);
    if (shownImage_.isNull())
        return;
    const QRectF target = aspectFitRect(naturalSize(shownImage_), bounds);
    if (target.isEmpty())
        return;
    // The pixmap is requested in device pixels: a 40 × 20 target at ratio 2 asks for 80 × 40,
    // which is then drawn scaled into the target.
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = shownImage_.pixmap((target.size() * scale).toSize());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

void QvHoverNSButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

QSize QvHoverNSButton::sizeHint() const
{
    const QSizeF natural = naturalSize(originalBackgroundImage_);
    // Without a normal image with a size, the hint falls back to 80 × 30.
    return natural.isEmpty() ? QSize(80, 30) : natural.toSize();
}

} // namespace tessarin::view
