#pragma once
// A short trend: a polyline through a handful of results, a round marker on each and a label
// centred under each marker on the bottom edge. A negative value is a missing result: it
// gets no marker and no label, and the line breaks around it. The history screens show one
// per score; the printed history page draws the same graphs through drawGraph.
#include "GraphGeometry.h"
#include "GraphPainting.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <cfloat>
#include <cstdint>

namespace tessarin {

class LineGraphView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal lineWidth MEMBER lineWidth)
    Q_PROPERTY(QColor lineColor MEMBER lineColor)
    Q_PROPERTY(bool viewPoint MEMBER viewPoint)
    Q_PROPERTY(qreal pointWidth MEMBER pointWidth)
    Q_PROPERTY(QColor pointColor MEMBER pointColor)
    Q_PROPERTY(qreal lableFontSize MEMBER lableFontSize)

public:
    explicit LineGraphView(QWidget* parent = nullptr);
    explicit LineGraphView(const QRectF& frame, QWidget* parent = nullptr);

    qreal lineWidth = 1.5;
    QColor lineColor = graph::lightGrayColor();
    bool viewPoint = true;
    qreal pointWidth = 8;
    QColor pointColor = graph::greenColor();
    qreal lableFontSize = 10;
    qreal yGap = 30;
    bool isOutline = true;
    bool autoYGain = true;
    double maxYval = DBL_MIN;
    double minYval = DBL_MAX;
    QStringList guideLableX;
    QList<QColor> guideLableXColor;
    std::int64_t maxXCount = 5;
    double currentPosition = 0;
    QList<double> dataFloats;

    void addValue(double value);
    // Reverses the values, the labels and the label colours, each list on its own.
    void reverseValues();
    void addGuideLabel(const QString& text, const QColor& color);

    // The whole picture inside `bounds` (graph, then the frame when isOutline).
    void paint(QPainter& painter, const QRectF& bounds) const;
    // Line, markers and labels only.
    void drawGraph(QPainter& painter, const QRectF& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    graph::LineLayout layoutFor(const QRectF& bounds) const;
    void drawMarkersAndLabels(QPainter& painter, const QRectF& bounds) const;
};

} // namespace tessarin
