#pragma once
// The dialog behind an `Alert`: style icon on the left; on the right the bold message (left
// out when empty), the informative text, the accessory view and the row of buttons, the
// first added on the right as the default button. Texts are shown as plain text, never as
// rich text, whatever they hold.
//
// Return presses the first button. Escape and the window's close button press the button
// titled "Cancel" when there is one, and do nothing otherwise, so an alert always ends with
// one of its own answers.
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace tessarin::platform {

class Alert;

class AlertDialog final : public QDialog {
    Q_OBJECT

public:
    // Borrows the alert's accessory view until the dialog is destroyed.
    explicit AlertDialog(Alert& alert, QWidget* parent = nullptr);
    ~AlertDialog() override;

    const QList<QPushButton*>& buttons() const { return buttons_; }
    QLabel& messageLabel() const { return *message_; }
    QLabel& informativeLabel() const { return *informative_; }

    // 1000 + the index of the pressed button.
    int response() const { return response_; }

    void reject() override;

private:
    void press(int index);
    void focusFirstEntry();

    Alert& alert_;
    QLabel* message_ = nullptr;
    QLabel* informative_ = nullptr;
    QList<QPushButton*> buttons_;
    int cancelIndex_ = -1;
    int response_;
};

} // namespace tessarin::platform
