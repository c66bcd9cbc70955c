#pragma once
// A signal drawn as one polyline over a fixed number of X slots: the live traces of the
// measurement screen, the waveforms of the result screens and the same traces on paper.
// `Scroll` appends and drops the oldest value; `Redraw` sweeps over the slots from the left
// with a blank gap ahead of the newest value. Owners set the fields, call addValue and ask for
// display themselves; nothing here reacts to a field until the next paint.
#include "GraphGeometry.h"
#include "GraphPainting.h"
#include "ScrollTraceLayer.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <cfloat>
#include <cstdint>

namespace tessarin {

class ScrollGraphView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal lineWidth MEMBER lineWidth)
    Q_PROPERTY(QColor lineColor MEMBER lineColor)

public:
    explicit ScrollGraphView(QWidget* parent = nullptr);
    // For printed pages, which place the view by its frame.
    explicit ScrollGraphView(const QRectF& frame, QWidget* parent = nullptr);

    qreal lineWidth = 1.5;
    QColor lineColor = graph::lightGrayColor();
    bool isOutline = true;
    bool autoYGain = true;
    double maxYval = DBL_MIN;
    double minYval = DBL_MAX;
    std::int64_t maxXCount = 300;
    GRAPH_MODE graphMode = GRAPH_MODE::Scroll;
    std::int64_t redrawIndex = 0;
    std::int64_t redrawGap = 50;
    bool isClearGap = false;
    double currentPosition = 0;
    QList<double> dataFloats;
    QList<double> guideLineY;
    QList<QColor> guideLineYColor;
    QList<double> guideLineX;
    QList<QColor> guideLineXColor;
    QStringList guideLableX;
    QList<QColor> guideLableXColor;

    void addValue(double value);
    // Empties the values and the guide lists; the empty view shows with the next frame.
    void clearGraph();

    // The whole picture inside `bounds`, on any painter (screen, image or printer).
    void paint(QPainter& painter, const QRectF& bounds) const;
    void drawDataLine(QPainter& painter, const QRectF& bounds) const;

    // The on-screen line layer (tests look at how often it starts over).
    const graph::ScrollTraceLayer& traceLayer() const { return traceLayer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename DrawLine>
    void paintLayers(QPainter& painter, const QRectF& bounds, DrawLine drawLine) const;
    graph::ScrollLayout layoutFor(const QRectF& bounds) const;
    void drawHorizontalGuides(QPainter& painter, const QRectF& bounds) const;
    void drawVerticalGuides(QPainter& painter, const QRectF& bounds) const;

    graph::ScrollTraceLayer traceLayer_;
};

} // namespace tessarin
