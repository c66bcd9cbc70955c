#include "ProgressAlert.h"

#include "SheetPresenter.h"
#include "ShootingStars.h"
#include "ViewDrawing.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarin::progress {

ProgressAlert::ProgressAlert(QWidget* parent) : ProgressAlert(platform::SheetPresenter::windowSheets(), parent) {}

ProgressAlert::ProgressAlert(platform::SheetPresenter& presenter, QWidget* parent)
    : QDialog(parent), presenter_(presenter)
{
    message_ = new QLabel(QString(), this);
    message_->setFont(view::widgetFont(13, {}, QFont::Bold));
    message_->setVisible(false); // an empty message takes no room, as on an alert panel
    informative_ = new QLabel(QStringLiteral("Loading..."), this);
    informative_->setFont(view::widgetFont(11));
    // The informative text is a result's title, which holds what a translation or a date
    // format put there; a label would read one that looks like markup as markup.
    for (QLabel* label : {message_, informative_})
        label->setTextFormat(Qt::PlainText);

    // The bar sits at the lower edge of its accessory area, which is where an origin of
    // (0, 0) lies in upward coordinates.
    auto* accessory = new QWidget(this);
    accessory->setFixedSize(accessorySize);
    progressBar_ = new ShootingStars(barSize, accessory);
    progressBar_->move(view::qtRect(QRectF(QPointF(0, 0), QSizeF(accessorySize)),
                                    QRectF(QPointF(0, 0), QSizeF(barSize)))
                           .topLeft()
                           .toPoint());

    button_ = new QPushButton(QString(), this);
    button_->setAutoDefault(false);
    button_->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(message_);
    layout->addWidget(informative_);
    layout->addWidget(accessory);
    layout->addWidget(button_, 0, Qt::AlignRight);

    progressBar_->setAnimate(true);
    // The light grey of the platform palette: two thirds white.
    progressBar_->setForeground(QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3));
}

QString ProgressAlert::messageText() const { return message_->text(); }
QString ProgressAlert::informativeText() const { return informative_->text(); }
void ProgressAlert::setInformativeText(const QString& text) { informative_->setText(text); }

void ProgressAlert::beginSheetModal(QWidget* window)
{
    if (window)
        presenter_.beginSheet(*this, *window);
}

void ProgressAlert::endSheet(QWidget* window)
{
    if (window)
        presenter_.endSheet(*this, *window);
}

} // namespace tessarin::progress
