#pragma once
// The application's modal alert: an icon for its style, a bold message, an informative text,
// an optional accessory view under them and buttons in the order they were added, the first
// one being the default. `runModal()` answers 1000 + the index of the pressed button, as the
// alerts of the system the screens were written for do.
//
// Every alert runs through the current `AlertRunner`. The application's runner shows a real
// dialog; tests install a scripted one (AlertScript.h) that answers and records each alert.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace tessarin::platform {

enum class AlertStyle { Warning, Informational, Critical };

inline constexpr int kAlertFirstButtonReturn = 1000;
inline constexpr int kAlertSecondButtonReturn = 1001;
inline constexpr int kAlertThirdButtonReturn = 1002;

class Alert {
public:
    Alert();
    ~Alert();
    Alert(const Alert&) = delete;
    Alert& operator=(const Alert&) = delete;

    QString messageText;
    QString informativeText;
    AlertStyle alertStyle = AlertStyle::Warning;

    void addButton(const QString& title) { buttonTitles_.append(title); }
    const QStringList& buttonTitles() const { return buttonTitles_; }

    // The alert keeps the view until it is dropped; the view keeps its own size.
    void setAccessoryView(std::unique_ptr<QWidget> view);
    QWidget* accessoryView() const { return accessory_.get(); }

    // Application-modal: returns when a button is pressed, with 1000 + its index. An alert
    // without buttons gets an "OK" button first.
    int runModal();

private:
    QStringList buttonTitles_;
    std::unique_ptr<QWidget> accessory_;
};

// Shows alerts. `current()` is the dialog runner unless a test installed another.
class AlertRunner {
public:
    virtual ~AlertRunner() = default;
    // Returns 1000 + the index of the chosen button of `alert`.
    virtual int run(Alert& alert) = 0;

    static AlertRunner& current();
    // Installs `runner` (null: the dialog runner again); returns the one it replaces.
    static AlertRunner* install(AlertRunner* runner);
};

// The runner of the application: a real dialog in the application's modal loop.
class DialogAlertRunner final : public AlertRunner {
public:
    int run(Alert& alert) override;
};

} // namespace tessarin::platform
