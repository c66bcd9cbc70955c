/*
 * Lays every placed widget out from the 1366 x 768 design at the screen's current width, keeps
 * caption labels with their keys for new lookups, and paints the background stretched over the
 * screen. Each place call records a placement and lays out all of them again, and each resize
 * repeats that, so widgets added at any time end up scaled alike.
 */
#include "ResultScreenLayout.h"

#include "FittedLabel.h"
#include "Localize.h"
#include "NamedImage.h"
#include "UserInfo.h"
#include "ViewDrawing.h"

#include <QLabel>
#include <QPainter>

namespace tessarin {
namespace {

// toAlignedRect rounds outwards to whole pixels: at factor 0.5, {41, 22, 430, 48} gives x 20, y 11
// and a width of 216 that still covers 20.5 to 235.5.
QRect scaled(const QRect& design, qreal factor)
{
    return QRectF(design.x() * factor, design.y() * factor, design.width() * factor, design.height() * factor)
        .toAlignedRect();
}

} // namespace

ResultScreenBase::ResultScreenBase(QWidget* parent) : ScreenController(parent)
{
    // At the design size the factor is 1 until the screen is resized.
    resize(kResultDesignSize);
}

void ResultScreenBase::setBackgroundImage(const QString& name)
{
    background_ = view::namedImage(name);
    update();
}

void ResultScreenBase::place(QWidget* widget, const QRect& design, qreal fontPoints, bool bold)
{
    placements_.push_back({widget, design, fontPoints, bold});
    // Lays out every placement, so the new widget gets its geometry and font at the current width
    // at once.
    layOut();
}

QLabel* ResultScreenBase::addLabel(const QRect& design, qreal fontPoints, Qt::Alignment alignment,
                                   const QColor& color, bool bold)
{
    return setUpLabel(new QLabel(this), design, fontPoints, alignment, color, bold);
}

QLabel* ResultScreenBase::addFittedLabel(const QRect& design, qreal fontPoints, Qt::Alignment alignment, bool bold)
{
    return setUpLabel(new view::FittedLabel(this), design, fontPoints, alignment, Qt::black, bold);
}

QLabel* ResultScreenBase::setUpLabel(QLabel* label, const QRect& design, qreal fontPoints, Qt::Alignment alignment,
                                     const QColor& color, bool bold)
{
    label->setTextFormat(Qt::PlainText);
    // Vertical centring is added to whatever horizontal alignment the caller gives.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    setLabelColor(*label, color);
    place(label, design, fontPoints, bold);
    return label;
}

QLabel* ResultScreenBase::addCaption(const QString& key, const QRect& design, qreal fontPoints,
                                     Qt::Alignment alignment, bool bold)
{
    QLabel* label = addLabel(design, fontPoints, alignment, QColor(40, 52, 72), bold);
    // The key is kept so that refreshCaptions can look the text up again after the language
    // changes.
    captions_.push_back({label, key});
    label->setText(localized(key));
    return label;
}

void ResultScreenBase::refreshCaptions()
{
    for (const Caption& caption : captions_)
        caption.label->setText(localized(caption.key));
}

void ResultScreenBase::showPersonInHeader(QLabel& name, QLabel& gender, const UserInfo* person)
{
    // With nobody selected the labels keep their current text.
    if (!person)
        return;
    name.setText(person->strName);
    gender.setText(genderText(person->genderType));
}

void ResultScreenBase::paintEvent(QPaintEvent*)
{
    if (background_.isNull())
        return;
    // Stretched over the whole screen, as a layer's contents are.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixmap is asked for at physical pixels: 1366 x 768 at ratio 2 asks for 2732 x 1536.
    painter.drawPixmap(rect(), background_.pixmap((QSizeF(size()) * devicePixelRatioF()).toSize()));
}

void ResultScreenBase::resizeEvent(QResizeEvent*)
{
    layOut();
}

void ResultScreenBase::layOut()
{
    // Only the width sets the factor, and heights use it too: at width 683 the factor is 0.5 and a
    // 24-point caption becomes 12 points.
    const qreal factor = qreal(width()) / kResultDesignSize.width();
    for (const Placement& placement : placements_) {
        placement.widget->setGeometry(scaled(placement.design, factor));
        // fontPoints 0 leaves the widget's own font alone.
        if (placement.fontPoints > 0)
            placement.widget->setFont(
                view::widgetFont(placement.fontPoints * factor, {}, placement.bold ? QFont::Bold : QFont::Normal));
    }
}

void setLabelColor(QLabel& label, const QColor& color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label.setPalette(palette);
}

} // namespace tessarin
