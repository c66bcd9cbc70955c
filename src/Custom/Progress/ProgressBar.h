#pragma once
// A rounded track with a fill that follows `progress`. Until `progress` is first written the
// fill shows the full inner width. No screen shows one today; it completes the family.
#include "DeterminateAnimation.h"

class QPropertyAnimation;

namespace tessarin::progress {

class ProgressBar final : public DeterminateAnimation {
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(qreal fillWidth READ fillWidth WRITE setFillWidth)

public:
    static constexpr qreal fillInset = 3;
    static constexpr int progressDurationMs = 500;

    explicit ProgressBar(QSize frameSize, QWidget* parent = nullptr);

    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);

    QRectF trackRect() const { return track_; }
    QRectF fillRect() const;
    // The width the fill is growing to (equal to `fillWidth()` once an animation ends).
    qreal targetFillWidth() const { return targetFillWidth_; }
    qreal fillWidth() const { return fillWidth_; }
    void setFillWidth(qreal width);

    QColor trackBorderColor() const { return trackBorderColor_; }
    QColor fillColor() const { return fillColor_; }

    void paint(QPainter& painter, const QRectF& bounds) const override;

protected:
    void configureLayers() override;
    void notifyViewRedesigned() override;
    void updateProgress() override;

private:
    QColor borderColor_ = Qt::black;
    QRectF track_;
    QRectF fillFrame_;
    qreal fillWidth_ = 0;
    qreal targetFillWidth_ = 0;
    QColor trackBorderColor_ = Qt::transparent;
    QColor fillColor_ = Qt::transparent;
    QPropertyAnimation* fillAnimation_ = nullptr;
};

} // namespace tessarin::progress
