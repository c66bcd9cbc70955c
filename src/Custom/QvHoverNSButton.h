#pragma once
// The image button of every screen: one background colour and image normally, a second
// pair while the pointer is over it or pressing it. It sends `clicked()` itself on a
// left-button release, and only when the pointer is still inside it: Qt sends no leave
// event while a button is held, so the look follows the pointer through mouse moves during
// a press. Space still clicks it, as the keyboard clicks any push button.
//
// The hover zone is the button's current rectangle, also after a resize.
#include <QAbstractButton>
#include <QColor>
#include <QIcon>

namespace tessarin::view {

class QvHoverNSButton : public QAbstractButton {
    Q_OBJECT

public:
    static QColor defaultHoverColor() { return QColor::fromRgbF(0.5f, 0.5f, 0.5f); }
    static QColor defaultOriginalColor() { return Qt::white; }

    explicit QvHoverNSButton(QWidget* parent = nullptr);

    // One colour for both looks, the normal and the hover image; shows the normal look and
    // forgets the hover state, also with the pointer resting on the button.
    void setBackground(const QColor& color, const QIcon& image, const QIcon& hoverImage);
    // The same with images looked up by name; a name that resolves to nothing draws no image.
    void setBackground(const QColor& color, const QString& imageName, const QString& hoverImageName);

    QColor hoverBackgroundColor() const { return hoverBackgroundColor_; }
    QColor originalBackgroundColor() const { return originalBackgroundColor_; }
    QIcon hoverBackgroundImage() const { return hoverBackgroundImage_; }
    QIcon originalBackgroundImage() const { return originalBackgroundImage_; }
    bool isMouseEnter() const { return isMouseEnter_; }

    // What the button shows now.
    QColor shownBackgroundColor() const { return shownColor_; }
    QIcon shownImage() const { return shownImage_; }

    void paint(QPainter& painter, const QRectF& bounds) const;
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void mouseEntered();
    void mouseExited();
    void showLook(const QColor& color, const QIcon& image);

    QColor hoverBackgroundColor_ = defaultHoverColor();
    QColor originalBackgroundColor_ = defaultOriginalColor();
    QIcon hoverBackgroundImage_;
    QIcon originalBackgroundImage_;
    bool isMouseEnter_ = false;
    QColor shownColor_ = Qt::transparent;
    QIcon shownImage_;
};

} // namespace tessarin::view
