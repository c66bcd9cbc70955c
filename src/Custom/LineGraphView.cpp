/*
 * Draws a line graph from values and labels the owner appends: addValue refits the y range from
 * all values when autoYGain is on, and each paint builds a layout from the given bounds and hands
 * it with the values to the graph helpers, which give the runs to stroke and the markers to place.
 * paintEvent and outside painters share the same drawing path.
 */
#include "LineGraphView.h"

#include "ViewDrawing.h"

#include <QPainter>

#include <algorithm>

namespace tessarin {

LineGraphView::LineGraphView(QWidget* parent)
    : QWidget(parent)
{
}

LineGraphView::LineGraphView(const QRectF& frame, QWidget* parent)
    : QWidget(parent)
{
    // toAlignedRect gives the smallest whole-pixel rectangle that contains the frame.
    setGeometry(frame.toAlignedRect());
}

void LineGraphView::addValue(double value)
{
    dataFloats.append(value);
    if (!autoYGain)
        return;
    // Missing results (negative markers) count too; every owner fixes its own range instead.
    if (const auto range = graph::autoYRange(dataFloats)) {
        maxYval = range->maxYval;
        minYval = range->minYval;
    }
}

void LineGraphView::reverseValues()
{
    std::reverse(dataFloats.begin(), dataFloats.end());
    // Labels and colours are reversed on their own, so they stay paired with the values only when
    // the lists are of equal length.
    std::reverse(guideLableX.begin(), guideLableX.end());
    std::reverse(guideLableXColor.begin(), guideLableXColor.end());
}

void LineGraphView::addGuideLabel(const QString& text, const QColor& color)
{
    guideLableX.append(text);
    guideLableXColor.append(color);
}

graph::LineLayout LineGraphView::layoutFor(const QRectF& bounds) const
{
    // Built anew for each bounds, so the widget and any other painter each lay out at their own
    // size.
    return {bounds.width(), bounds.height(), {maxYval, minYval}, maxXCount, yGap};
}

void LineGraphView::paint(QPainter& painter, const QRectF& bounds) const
{
    drawGraph(painter, bounds);
    if (isOutline) {
        // save and restore keep the antialiasing hint from leaking into the caller's painter.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        graph::strokeOutline(painter, bounds);
        painter.restore();
    }
}

void LineGraphView::drawGraph(QPainter& painter, const QRectF& bounds) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(graph::strokePen(lineColor, lineWidth));
    graph::strokeRuns(painter, bounds, graph::lineGraphRuns(dataFloats, layoutFor(bounds)));
    if (viewPoint)
        drawMarkersAndLabels(painter, bounds);
    painter.restore();
}

void LineGraphView::drawMarkersAndLabels(QPainter& painter, const QRectF& bounds) const
{
    for (const graph::LineMarker& marker : graph::lineGraphMarkers(dataFloats, layoutFor(bounds))) {
        // The corner is half a point width up and left of the centre, so the circle is centred on
        // the marker.
        const QPointF corner = marker.centre - QPointF(pointWidth / 2, pointWidth / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pointColor);
        painter.drawEllipse(view::qtRect(bounds, QRectF(corner, QSizeF(pointWidth, pointWidth))));
        painter.setBrush(Qt::NoBrush);
        // A marker past the end of the label list draws its dot only.
        if (marker.index >= guideLableX.size())
            continue;
        const QString& text = guideLableX[marker.index];
        const QSizeF size = graph::labelSize(painter, text, lableFontSize);
        // The box hangs from y 0, centred on the marker: a marker at x 40 with a label 20 wide
        // gives a box from x 30 to 50.
        const QRectF box(marker.centre.x() - size.width() / 2, 0, size.width(), size.height());
        graph::drawLabel(painter, bounds, box, text,
                         graph::colorAt(guideLableXColor, marker.index, lineColor), lableFontSize);
    }
}

void LineGraphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

} // namespace tessarin
