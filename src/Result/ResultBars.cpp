/*
 * Configures BarGraphView objects for the result screens. Both forms reset the value to 0 and set
 * a gap of 10 and the given range, then choose a direction and a gradient.
 */
#include "ResultBars.h"

#include "BarGraphView.h"

namespace tessarin {
namespace {

void setupCommon(BarGraphView& bar, double minimum, double maximum)
{
    bar.value = 0;
    bar.barGab = 10;
    bar.minValue = minimum;
    bar.maxValue = maximum;
}

} // namespace

void setupBarGraph(BarGraphView& bar, const QColor& color, double minimum, double maximum)
{
    setupCommon(bar, minimum, maximum);
    bar.barMode = BAR_MODE::Horizontal;
    // Three stops, the colour at both edges and white between them, run top to bottom.
    bar.setGradientColors({color, Qt::white, color});
    bar.gradientDriection = GRADIENT_DIR::TTB;
}

void setupVerticalBarGraph(BarGraphView& bar, const QColor& color, double minimum, double maximum)
{
    setupCommon(bar, minimum, maximum);
    bar.barMode = BAR_MODE::Vertical;
    // Two equal stops make the gradient a plain colour.
    bar.setGradientColors({color, color});
    bar.gradientDriection = GRADIENT_DIR::LTR;
}

} // namespace tessarin
