/*
 * Draws one named icon scaled to fit the widget while keeping its shape, on a see-through
 * background; setImageName resolves the icon and schedules a repaint.
 */
#include "PictureView.h"

#include "NamedImage.h"

#include <QPainter>

namespace tessarin {

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureView::setImageName(const QString& name)
{
    name_ = name;
    image_ = view::namedImage(name);
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QSizeF natural = view::naturalSize(image_);
    // An icon with no natural size is fitted as if it had the widget's own shape.
    if (natural.isEmpty())
        natural = size();
    const QRect box = view::aspectFitRect(natural, rect()).toAlignedRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixmap is requested at device pixels, so high-density screens get a sharp picture.
    painter.drawPixmap(box, image_.pixmap((QSizeF(box.size()) * devicePixelRatioF()).toSize()));
}

} // namespace tessarin
