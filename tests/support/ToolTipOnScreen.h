#pragma once
// Where the tool tip on show stands and what of it can be read: its window against the screen
// it is on, and every run of text its label draws, each checked to lie inside the label. A tip
// wider than the screen is moved to the screen's left edge and runs off its right one, and a
// label smaller than its text cuts lines off; both show here.
#include "DrawnText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include <map>
#include <vector>

namespace tessarin::testing {

struct ShownTip {
    bool shown = false;
    QRect geometry;        // the tip's window, in screen coordinates
    QRect screen;          // the geometry of the screen it is on
    QStringList lines;     // what its label draws on each line, from the top
    int runsOutside = 0;   // runs of text that stand or end outside the label
};

inline ShownTip shownTip()
{
    ShownTip tip;
    if (!QToolTip::isVisible())
        return tip;
    for (QWidget* label : QApplication::topLevelWidgets()) {
        if (!label->inherits("QTipLabel") || !label->isVisible())
            continue;
        tip.shown = true;
        tip.geometry = label->geometry();
        tip.screen = label->screen()->geometry();
        const std::vector<DrawnRun> runs = drawnText(*label);
        const QFontMetricsF metrics(label->font());
        const QRectF inside(label->rect());
        std::map<int, std::vector<DrawnRun>> lines;
        for (const DrawnRun& run : runs) {
            const QPointF end = run.baseline + QPointF(metrics.horizontalAdvance(run.text), 0);
            if (!inside.contains(run.baseline - QPointF(0, metrics.ascent())) || !inside.contains(end))
                ++tip.runsOutside;
            lines[qRound(run.baseline.y())].push_back(run);
        }
        for (auto& [baseline, line] : lines)
            tip.lines << joinedInReadingOrder(std::move(line));
        break;
    }
    return tip;
}

} // namespace tessarin::testing
