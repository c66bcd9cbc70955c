#include "CustomPopUpButton.h"

#include "ViewDrawing.h"

#include <QPainter>
#include <QStyleOptionComboBox>

namespace tessarin::view {

CustomPopUpButton::CustomPopUpButton(QWidget* parent) : QComboBox(parent)
{
    setFrame(false);
    setAutoFillBackground(false);
    applyTextColorFilter();
    applyItemStyle();
}

void CustomPopUpButton::addItemsWithTitles(const QStringList& titles)
{
    addItems(titles);
    applyItemStyle();
}

void CustomPopUpButton::setTextColor(const QColor& color)
{
    textColor_ = color;
    applyTextColorFilter();
    applyItemStyle();
}

QFont CustomPopUpButton::itemFont() const
{
    return widgetFont(itemFontSize, {}, QFont::Bold);
}

void CustomPopUpButton::applyItemStyle()
{
    for (int index = 0; index < count(); ++index) {
        setItemData(index, itemFont(), Qt::FontRole);
        setItemData(index, QBrush(textColor_), Qt::ForegroundRole);
    }
}

void CustomPopUpButton::applyTextColorFilter()
{
    // The face draws with the widget's own font and palette, not the items' roles.
    setFont(itemFont());
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        colours.setColor(role, textColor_);
    setPalette(colours);
    update();
}

QImage CustomPopUpButton::renderFace() const
{
    const qreal scale = devicePixelRatioF();
    QImage face((QSizeF(size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(scale);
    face.fill(Qt::transparent);
    {
        QPainter painter(&face);
        painter.setFont(font()); // what a style painter on the widget would start with
        painter.setPen(textColor_);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.frame = false;
        // Title and arrow only: the bezel is left out (see the header).
        option.rect = rect();
        const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
        QStyleOption arrowOption = option;
        arrowOption.rect = arrow;
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOption, &painter, this);
        style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, this);
        // Both ends of the false-colour ramp are the text colour: every drawn pixel takes
        // that colour and keeps its alpha.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size())), textColor_);
    }
    return face;
}

void CustomPopUpButton::paint(QPainter& painter, const QRectF& bounds) const
{
    painter.drawImage(bounds, renderFace());
}

void CustomPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

} // namespace tessarin::view
