#pragma once
// The two forms of the result screens' bars: a horizontal score bar whose colour fades to
// white across it, and a vertical bar in one plain colour.
#include <QColor>

namespace tessarin {

class BarGraphView;

void setupBarGraph(BarGraphView& bar, const QColor& color, double minimum, double maximum);
void setupVerticalBarGraph(BarGraphView& bar, const QColor& color, double minimum, double maximum);

} // namespace tessarin
