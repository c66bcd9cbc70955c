#pragma once
// The screen's bar: a value clamped into its range, shown as a gradient bar that grows from
// the left or from the bottom, with an optional I-beam over a reference interval. When the
// value changes the bar glides to its new length, retargeting from where it is, unless
// drawNoAction is set (the recording-time bar, updated on every packet). Owners set the
// fields and ask for display; the glide starts at the next paint.
#include "BarGraphGeometry.h"
#include "GraphPainting.h"

#include <QColor>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace tessarin {

class BarGraphView : public QWidget {
    Q_OBJECT

public:
    explicit BarGraphView(QWidget* parent = nullptr);
    explicit BarGraphView(const QRectF& frame, QWidget* parent = nullptr);

    // Core Animation's implicit change: a quarter of a second at even pace.
    static constexpr int glideMilliseconds = 250;

    double barGab = 10;
    bool shouldRoundCorners = false;
    BAR_MODE barMode = BAR_MODE::Horizontal;
    QList<QColor> gradientColor{graph::lightGrayColor(), graph::lightGrayColor()};
    GRADIENT_DIR gradientDriection = GRADIENT_DIR::LTR;
    double value = 50;
    double maxValue = 100;
    double minValue = 0;
    bool shouldGuidLine = false;
    double maxGuideLine = 50;
    double minGuideLine = 40;
    double guideLineWidth = 1.5;
    QColor guideLineColor = graph::lightGrayColor();
    bool drawNoAction = false;

    // Any number of colours: none shows no bar, one a plain bar.
    void setGradientColors(const QList<QColor>& colors);

    // The picture inside `bounds`, with the bar where the glide has brought it.
    void paint(QPainter& painter, const QRectF& bounds) const;

    const QVariantAnimation& glideAnimation() const { return glide_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpGlide();
    void followValue();
    std::optional<double> shownShare() const;

    QVariantAnimation glide_;
    std::optional<double> heading_; // the share the bar shows or glides to
};

} // namespace tessarin
