#pragma once
// Root of the progress views: the colours and corner radius every member shares. The views
// draw what their layers would show; `layerBackground()` and `layerCornerRadius()` are the
// state of the view's own backing, which only `notifyViewRedesigned()` brings up to date.
//
// C++ runs a base constructor before the derived part exists, so a base cannot call the
// derived `configureLayers()`: every concrete view calls it at the end of its own
// constructor, exactly once.
#include <QColor>
#include <QWidget>

namespace tessarin::progress {

class BaseView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor background READ background WRITE setBackground)
    Q_PROPERTY(QColor foreground READ foreground WRITE setForeground)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)

public:
    // Exact components; a QColor keeps them to 16 bits.
    static QColor defaultBackground() { return QColor::fromRgbF(0.344921875f, 0.4078125f, 0.462890625f); }
    static QColor defaultForeground() { return QColor::fromRgbF(0.258984375f, 0.678515625f, 0.415625f); }

    QColor background() const { return background_; }
    QColor foreground() const { return foreground_; }
    qreal cornerRadius() const { return cornerRadius_; }
    // Each write redesigns the view, even when the value is unchanged.
    void setBackground(const QColor& color);
    void setForeground(const QColor& color);
    void setCornerRadius(qreal radius);

    QColor layerBackground() const { return layerBackground_; }
    qreal layerCornerRadius() const { return layerCornerRadius_; }

    // Draws the view into `bounds` (the view's own rectangle on the screen).
    virtual void paint(QPainter& painter, const QRectF& bounds) const;

protected:
    BaseView(QSize frameSize, QWidget* parent);

    virtual void configureLayers();
    virtual void notifyViewRedesigned();
    void setLayerCornerRadius(qreal radius) { layerCornerRadius_ = radius; }

    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_ = defaultBackground();
    QColor foreground_ = defaultForeground();
    qreal cornerRadius_ = 5;
    QColor layerBackground_ = Qt::transparent;
    qreal layerCornerRadius_ = 0;
};

} // namespace tessarin::progress
