/*
 * Builds the modal dialog that shows one Alert: the icon for its style, the message and
 * informative labels, the alert's accessory view, and a row of buttons. Pressing a button stores
 * 1000 plus that button's index in response_ and closes the dialog. Escape or closing the window
 * presses the first button titled "Cancel", if there is one. The dialog borrows the accessory and
 * gives it back in its destructor, so the alert can still read it after exec returns.
 */
#include "AlertDialog.h"

#include "Alert.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tessarin::platform {
namespace {

constexpr int kIconSize = 64;
constexpr int kTextWidth = 320;

// Warning, and any value not listed, gets the warning icon.
QStyle::StandardPixmap iconFor(AlertStyle style)
{
    switch (style) {
    case AlertStyle::Informational:
        return QStyle::SP_MessageBoxInformation;
    case AlertStyle::Critical:
        return QStyle::SP_MessageBoxCritical;
    case AlertStyle::Warning:
        break;
    }
    return QStyle::SP_MessageBoxWarning;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // QLabel takes text that looks like HTML for rich text; an alert shows what it is given.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setMinimumWidth(kTextWidth);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// response_ starts as the first button's return, so a dialog closed without a press still answers
// 1000.
AlertDialog::AlertDialog(Alert& alert, QWidget* parent)
    : QDialog(parent), alert_(alert), response_(kAlertFirstButtonReturn)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QApplication::applicationDisplayName());

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(iconFor(alert.alertStyle)).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    message_ = plainLabel(alert.messageText, this);
    QFont bold = message_->font();
    bold.setBold(true);
    message_->setFont(bold);
    // Empty texts are hidden, so they take no room.
    message_->setVisible(!alert.messageText.isEmpty());
    informative_ = plainLabel(alert.informativeText, this);
    informative_->setVisible(!alert.informativeText.isEmpty());

    auto* texts = new QVBoxLayout;
    texts->addWidget(message_);
    texts->addWidget(informative_);
    if (QWidget* accessory = alert.accessoryView()) {
        // The size is read before reparenting and then fixed, so the layout keeps the view at its
        // own size.
        const QSize size = accessory->size();
        accessory->setParent(this);
        accessory->setFixedSize(size);
        texts->addWidget(accessory, 0, Qt::AlignLeft);
    }

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const QStringList& titles = alert.buttonTitles();
    for (int index = 0; index < titles.size(); ++index) {
        auto* button = new QPushButton(titles[index], this);
        // No button becomes default just by taking focus. Only the first one answers Enter.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] { press(index); });
        buttons_.append(button);
        // Only the first button titled exactly "Cancel" counts. Later ones are ignored.
        if (cancelIndex_ < 0 && titles[index] == QLatin1String("Cancel"))
            cancelIndex_ = index;
    }
    // The first button sits on the right, where the eye ends a row, as the default.
    for (qsizetype index = buttons_.size() - 1; index >= 0; --index)
        row->addWidget(buttons_[index]);
    if (!buttons_.isEmpty())
        buttons_.front()->setDefault(true);
    texts->addSpacing(8);
    texts->addLayout(row);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    // The dialog takes its contents' size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    focusFirstEntry();
}

// Gives focus to the first accessory child, in findChildren order, that accepts tab focus. Without
// one, focus goes to the first button.
void AlertDialog::focusFirstEntry()
{
    if (QWidget* accessory = alert_.accessoryView()) {
        for (QWidget* child : accessory->findChildren<QWidget*>()) {
            if (child->focusPolicy() & Qt::TabFocus) {
                child->setFocus();
                return;
            }
        }
    }
    if (!buttons_.isEmpty())
        buttons_.front()->setFocus();
}

AlertDialog::~AlertDialog()
{
    // The alert owns its accessory and is read after the dialog has gone.
    if (QWidget* accessory = alert_.accessoryView(); accessory && accessory->parent() == this)
        accessory->setParent(nullptr);
}

void AlertDialog::press(int index)
{
    // For example, index 1 answers 1001.
    response_ = kAlertFirstButtonReturn + index;
    done(QDialog::Accepted);
}

void AlertDialog::reject()
{
    // Without a "Cancel" button, Escape and the close box do nothing, and only a button press ends
    // the dialog.
    if (cancelIndex_ >= 0)
        press(cancelIndex_);
}

} // namespace tessarin::platform
