#pragma once
// Two small rectangles ("stars") that sweep along a bar without end: the bar of the waiting
// sheet. Star 1 sweeps from just left of the bar to nine tenths of its width in one second,
// accelerating, over and over; star 2 first runs from the middle to the right end in half a
// second and then makes the same sweep, half a second behind star 1.
//
// The star positions are Qt properties driven by explicit animations. Stopping puts both
// stars back at rest (also during star 2's lead-in, which then never hands over to its
// sweep). While the view is hidden the animations pause, so that an alert kept by every
// screen costs no timer ticks when nobody sees it. Geometry is fixed at creation.
#include "IndeterminateAnimation.h"

class QPropertyAnimation;
class QSequentialAnimationGroup;

namespace tessarin::progress {

class ShootingStars final : public IndeterminateAnimation {
    Q_OBJECT
    Q_PROPERTY(qreal star1X READ star1X WRITE setStar1X)
    Q_PROPERTY(qreal star2X READ star2X WRITE setStar2X)

public:
    static constexpr int animationDurationMs = 1000;
    static constexpr int leadInDurationMs = 500;

    explicit ShootingStars(QSize frameSize, QWidget* parent = nullptr);

    // Centres of the stars, in the view's coordinates at creation.
    qreal star1X() const { return star1X_; }
    qreal star2X() const { return star2X_; }
    void setStar1X(qreal x);
    void setStar2X(qreal x);

    QSizeF starSize() const { return starSize_; }
    qreal star1RestX() const { return star1Rest_; }
    qreal star2RestX() const { return star2Rest_; }
    QColor starColor() const { return starColor_; }
    QRectF starRect(qreal centreX) const;

    // The sweep of both stars, and star 2's lead-in.
    qreal sweepStart() const;
    qreal sweepEnd() const;
    qreal leadInEnd() const;

    bool isRunning() const { return running_; }
    // True while the animations advance (running and not paused by hiding).
    bool isTicking() const;

    void paint(QPainter& painter, const QRectF& bounds) const override;

protected:
    void configureLayers() override;
    void notifyViewRedesigned() override;
    void startAnimation() override;
    void stopAnimation() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPropertyAnimation* makeSweep(const QByteArray& property, qreal from, qreal to, int durationMs);

    QSizeF bounds_;
    QSizeF starSize_;
    qreal star1Rest_ = 0;
    qreal star2Rest_ = 0;
    qreal star1X_ = 0;
    qreal star2X_ = 0;
    QColor starColor_ = Qt::transparent;
    QPropertyAnimation* star1Sweep_ = nullptr;
    QSequentialAnimationGroup* star2Run_ = nullptr;
    bool running_ = false;
};

} // namespace tessarin::progress
