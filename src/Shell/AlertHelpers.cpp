/*
 * Wraps the platform Alert as warning-style modal questions. prepare adds "OK" first and "Cancel"
 * second, so kAlertFirstButtonReturn means OK. The text and password prompts put one entry widget
 * into a fixed-size accessory and read it after runModal returns.
 */
#include "AlertHelpers.h"

#include "Alert.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace tessarin {
namespace {

using platform::Alert;
using platform::AlertStyle;
using platform::kAlertFirstButtonReturn;

void prepare(Alert& alert, const QString& message, const QString& informative)
{
    alert.messageText = message;
    alert.informativeText = informative;
    alert.alertStyle = AlertStyle::Warning;
    alert.addButton(QStringLiteral("OK"));
    alert.addButton(QStringLiteral("Cancel"));
}

// A box of the entry's own size holding only the entry, as the alert's accessory.
template <typename Entry>
std::unique_ptr<QWidget> accessoryHolding(Entry*& entry, int width, int height)
{
    auto stack = std::make_unique<QWidget>();
    stack->setFixedSize(width, height);
    auto* layout = new QVBoxLayout(stack.get());
    layout->setContentsMargins(0, 0, 0, 0);
    entry = new Entry(stack.get());
    entry->setFixedSize(width, height);
    layout->addWidget(entry);
    return stack;
}

} // namespace

void tellAlert(const QString& message, const QString& informative)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.alertStyle = AlertStyle::Warning;
    alert.addButton(QStringLiteral("OK"));
    // With only one button, the result of runModal is not used.
    alert.runModal();
}

bool confirmAlert(const QString& message, const QString& informative)
{
    Alert alert;
    prepare(alert, message, informative);
    return alert.runModal() == kAlertFirstButtonReturn;
}

std::pair<bool, QString> askForText(const QString& message, const QString& informative, const QString& preset)
{
    Alert alert;
    prepare(alert, message, informative);
    QPlainTextEdit* text = nullptr;
    alert.setAccessoryView(accessoryHolding(text, kTextEntryWidth, kTextEntryHeight));
    text->setPlainText(preset);
    const bool accepted = alert.runModal() == kAlertFirstButtonReturn;
    // The text is read whichever button closed the alert; callers must check `accepted`.
    return {accepted, text->toPlainText()};
}

bool askForPassword(const QString& message, const QString& informative, const DeletePasswordStore& passwords)
{
    Alert alert;
    prepare(alert, message, informative);
    QLineEdit* field = nullptr;
    alert.setAccessoryView(accessoryHolding(field, kPasswordEntryWidth, kPasswordEntryHeight));
    field->setEchoMode(QLineEdit::Password);
    // Cancel returns false without consulting the password store.
    if (alert.runModal() != kAlertFirstButtonReturn)
        return false;
    const QString typed = field->text();
    // The typed text is cleared from the field before it is checked.
    field->clear();
    return passwords.verify(typed);
}

QString withCause(const QString& text, const QString& cause)
{
    // An empty cause adds nothing; otherwise a blank line separates the cause from the text.
    return cause.isEmpty() ? text : text + QStringLiteral("\n\n") + cause;
}

} // namespace tessarin
