#pragma once
// Keeps the main window's content at its design shape, 1366:768, in a window of any size:
// the content is laid out as large as the window allows with that shape, centred, and the
// bars beside or above it are painted in the frame's colour. The window itself cannot keep
// the shape while it is resized: Qt gives no such size rule to the window manager.
#include <QRect>
#include <QSize>
#include <QWidget>

namespace tessarin {

inline constexpr QSize kContentDesignSize{1366, 768};

// The largest rectangle of the design shape, no smaller than the design size, centred in
// `area`.
QRect letterboxRect(const QRect& area, QSize design = kContentDesignSize);

class LetterboxFrame final : public QWidget {
    Q_OBJECT

public:
    explicit LetterboxFrame(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    QSize sizeHint() const override { return kContentDesignSize; }
    QSize minimumSizeHint() const override { return kContentDesignSize; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
};

} // namespace tessarin
