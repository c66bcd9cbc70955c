#pragma once
// Drawing pieces shared by the screen bar and the printed bar.
#include "BarGraphGeometry.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QRectF>

class QPainter;

namespace tessarin::graph {

// The screen bar's gradient, spread over the bar itself; a single colour is a plain fill.
// Nothing when there are no colours (a gradient without colours shows nothing).
std::optional<QBrush> screenBarBrush(const QList<QColor>& colors, GRADIENT_DIR direction);

// The printed bar's gradient at the direction's angle across `qtBar`, with the colours at
// their locations; nothing when the two lists do not make a gradient of two colours or more.
std::optional<QBrush> printBarBrush(const QList<QColor>& colors, const QList<double>& locations,
                                    GRADIENT_DIR direction, const QRectF& qtBar);

// The guide interval's I-beam marker in upward coordinates inside `bounds`, stroked at the
// interval's line width; nothing when the values give no marker.
void strokeGuideInterval(QPainter& painter, const QRectF& bounds, BAR_MODE mode, double minValue,
                         double maxValue, const GuideInterval& guide, const QColor& color);

} // namespace tessarin::graph
