#pragma once
// The printed twin of the screen bar: the same geometry, painted without any glide and with
// square corners, from a gradient of colours at given locations.
#include "BarGraphGeometry.h"
#include "GraphPainting.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace tessarin {

class PrintBarGraphView : public QWidget {
    Q_OBJECT

public:
    explicit PrintBarGraphView(QWidget* parent = nullptr);
    explicit PrintBarGraphView(const QRectF& frame, QWidget* parent = nullptr);

    double barGab = 10;
    bool shouldRoundCorners = false; // kept for the owners; printed bars are always square
    BAR_MODE barMode = BAR_MODE::Horizontal;
    QList<QColor> gradientNSColor{graph::lightGrayColor(), graph::lightGrayColor()};
    QList<double> gradientLocations{0, 1};
    GRADIENT_DIR gradientDriection = GRADIENT_DIR::LTR;
    double value = 50;
    double maxValue = 100;
    double minValue = 0;
    bool shouldGuidLine = false;
    double maxGuideLine = 50;
    double minGuideLine = 40;
    double guideLineWidth = 1.5;
    QColor guideLineColor = graph::lightGrayColor();
    bool drawNoAction = false; // nothing on paper animates

    // Two colours or more become the gradient with evenly spaced stops; fewer change nothing.
    void setGradientColors(const QList<QColor>& colors);

    void paint(QPainter& painter, const QRectF& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessarin
