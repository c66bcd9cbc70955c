#pragma once
// A scripted alert runner for tests: while it lives, every alert is recorded and answered
// from a queue instead of being shown. An answer may first type a text into the alert's
// entry field (the first line edit or plain text edit of its accessory view).
#include "Alert.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace tessarin::platform {

struct RecordedAlert {
    QString messageText;
    QString informativeText;
    AlertStyle alertStyle = AlertStyle::Warning;
    QStringList buttonTitles;
    bool hasAccessory = false;
    QSize accessorySize;
    QSize entrySize;            // of the entry field in the accessory, if any
    bool entryIsMasked = false; // the field hides what is typed
    QString entryText;          // what the field held when the alert was shown
};

class AlertScript final : public AlertRunner {
public:
    AlertScript();
    ~AlertScript() override;
    AlertScript(const AlertScript&) = delete;
    AlertScript& operator=(const AlertScript&) = delete;

    // The next alert is answered with its button `buttonIndex` (0 for the first), after
    // `typed` was put into its entry field when given.
    AlertScript& answer(int buttonIndex, std::optional<QString> typed = std::nullopt);

    const std::vector<RecordedAlert>& shown() const { return shown_; }
    // Alerts that found no answer queued; they were answered with their last button.
    int unanswered() const { return unanswered_; }
    bool allAnswersUsed() const { return answers_.empty(); }

    int run(Alert& alert) override;

private:
    struct Answer {
        int buttonIndex;
        std::optional<QString> typed;
    };

    std::deque<Answer> answers_;
    std::vector<RecordedAlert> shown_;
    int unanswered_ = 0;
    AlertRunner* previous_ = nullptr;
};

} // namespace tessarin::platform
