/*
 * Records each alert the runner is asked to show and answers it from a queue instead of showing a
 * window. Constructing the script installs it as the alert runner and keeps the runner it
 * replaced, and destruction reinstalls that one, so nested scripts must end in reverse order.
 * run() snapshots the alert first, then takes the next queued answer, types its text into the
 * entry field when given, and returns the button code.
 */
#include "AlertScript.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace tessarin::platform {
namespace {

// The accessory may itself be the entry; otherwise the first descendant of that type that
// findChild finds is used.
template <typename Entry>
Entry* findEntry(QWidget* accessory)
{
    if (!accessory)
        return nullptr;
    if (auto* entry = qobject_cast<Entry*>(accessory))
        return entry;
    return accessory->findChild<Entry*>();
}

RecordedAlert record(const Alert& alert)
{
    RecordedAlert shown;
    shown.messageText = alert.messageText;
    shown.informativeText = alert.informativeText;
    shown.alertStyle = alert.alertStyle;
    shown.buttonTitles = alert.buttonTitles();
    QWidget* accessory = alert.accessoryView();
    shown.hasAccessory = accessory != nullptr;
    if (!accessory)
        return shown;
    shown.accessorySize = accessory->size();
    // A line edit wins over a plain text edit when the accessory holds both.
    if (auto* line = findEntry<QLineEdit>(accessory)) {
        shown.entrySize = line->size();
        shown.entryIsMasked = line->echoMode() != QLineEdit::Normal;
        shown.entryText = line->text();
    } else if (auto* text = findEntry<QPlainTextEdit>(accessory)) {
        shown.entrySize = text->size();
        shown.entryText = text->toPlainText();
    }
    return shown;
}

void type(QWidget* accessory, const QString& text)
{
    if (auto* line = findEntry<QLineEdit>(accessory))
        line->setText(text);
    else if (auto* plain = findEntry<QPlainTextEdit>(accessory))
        plain->setPlainText(text);
}

} // namespace

AlertScript::AlertScript()
    : previous_(AlertRunner::install(this))
{
}

AlertScript::~AlertScript()
{
    AlertRunner::install(previous_);
}

AlertScript& AlertScript::answer(int buttonIndex, std::optional<QString> typed)
{
    answers_.push_back({buttonIndex, std::move(typed)});
    return *this;
}

int AlertScript::run(Alert& alert)
{
    shown_.push_back(record(alert));
    const int buttons = static_cast<int>(alert.buttonTitles().size());
    if (answers_.empty()) {
        ++unanswered_;
        // With no answer queued the last button is pressed: for three buttons that is
        // kAlertFirstButtonReturn + 2.
        return kAlertFirstButtonReturn + buttons - 1;
    }
    const Answer next = answers_.front();
    answers_.pop_front();
    // Typing comes after record(), so entryText keeps what the field held before the answer.
    if (next.typed)
        type(alert.accessoryView(), *next.typed);
    return kAlertFirstButtonReturn + next.buttonIndex;
}

} // namespace tessarin::platform
