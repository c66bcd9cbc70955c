#pragma once
// The waiting sheet: no message, one line of informative text ("Loading..." until a user
// sets another) and under it an endlessly sweeping bar. Its users keep one alert for their
// whole life, begin it as a sheet on their window, run their work synchronously and end the
// sheet themselves; `runWhileShown` does all three and ends the sheet even when the work
// throws. The one button has no title and no role, and Escape does nothing.
#include <QDialog>

#include <utility>

class QLabel;
class QPushButton;

namespace tessarin::platform {
class SheetPresenter;
}

namespace tessarin::progress {

class ShootingStars;

class ProgressAlert final : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize accessorySize{290, 16};
    static constexpr QSize barSize{290, 8};

    explicit ProgressAlert(QWidget* parent = nullptr);
    ProgressAlert(platform::SheetPresenter& presenter, QWidget* parent = nullptr);

    QString messageText() const;
    QString informativeText() const;
    void setInformativeText(const QString& text);
    ShootingStars& progressBar() const { return *progressBar_; }
    QPushButton& button() const { return *button_; }

    // Shows the alert as a sheet on `window`'s top-level window, painted before this returns.
    // Without a window nothing is shown (the work still runs).
    void beginSheetModal(QWidget* window);
    // Ends the sheet when it is shown on `window`'s top-level window.
    void endSheet(QWidget* window);

    template <typename Work>
    decltype(auto) runWhileShown(QWidget* window, Work&& work)
    {
        beginSheetModal(window);
        const SheetEnd end{*this, window};
        return std::forward<Work>(work)();
    }

    void reject() override {}

private:
    struct SheetEnd {
        ProgressAlert& alert;
        QWidget* window;
        ~SheetEnd() { alert.endSheet(window); }
    };

    platform::SheetPresenter& presenter_;
    QLabel* message_ = nullptr;
    QLabel* informative_ = nullptr;
    ShootingStars* progressBar_ = nullptr;
    QPushButton* button_ = nullptr;
};

} // namespace tessarin::progress
