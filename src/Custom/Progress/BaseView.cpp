/*
 * Keeps the colours and corner radius shared by the progress views and paints their rounded
 * background. Each setter stores the value and calls the virtual `notifyViewRedesigned`, which
 * copies it into the layer state that `paint` reads, so subclass overrides run on every change.
 */
#include "BaseView.h"

#include <QPainter>
#include <QPainterPath>

namespace tessarin::progress {

BaseView::BaseView(QSize frameSize, QWidget* parent) : QWidget(parent)
{
    resize(frameSize);
}

void BaseView::setBackground(const QColor& color)
{
    background_ = color;
    notifyViewRedesigned();
}

void BaseView::setForeground(const QColor& color)
{
    foreground_ = color;
    notifyViewRedesigned();
}

void BaseView::setCornerRadius(qreal radius)
{
    cornerRadius_ = radius;
    notifyViewRedesigned();
}

void BaseView::configureLayers()
{
    notifyViewRedesigned();
}

void BaseView::notifyViewRedesigned()
{
    layerBackground_ = background_;
    layerCornerRadius_ = cornerRadius_;
    update();
}

// Fills only the background; subclasses draw their content over it.
void BaseView::paint(QPainter& painter, const QRectF& bounds) const
{
    QPainterPath shape;
    shape.addRoundedRect(bounds, layerCornerRadius_, layerCornerRadius_);
    painter.fillPath(shape, layerBackground_);
}

void BaseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, rect());
}

} // namespace tessarin::progress
