#pragma once
// How a table of people shows its names, as the operator sees them: what each name cell draws
// (DrawnText.h), on how many lines, whether a name too long for its cell is cut by character and
// ended with "…", whether any letter is cut at the cell's edges (LabelInk.h), and its tool tip,
// as drawn.
#include "DrawnText.h"
#include "LabelInk.h"
#include "NameForms.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>

namespace tessarin::testing {

// What a cell of a view draws: its runs of text joined in reading order, and on how many
// lines (baselines) they stand.
struct CellText {
    QString text;
    std::size_t lines = 0;
};

inline CellText drawnInCell(std::vector<DrawnRun> runs, const QRect& cell)
{
    std::erase_if(runs, [&](const DrawnRun& run) { return !cell.contains(run.baseline.toPoint()); });
    std::set<int> baselines;
    for (const DrawnRun& run : runs)
        baselines.insert(qRound(run.baseline.y()));
    return {joinedInReadingOrder(std::move(runs)), baselines.size()};
}

// The tool tip over the cell of `table` at `at`, in viewport coordinates, as drawn.
inline QString shownToolTip(QTableView& table, QPoint at)
{
    return shownToolTip(*table.viewport(), at);
}

// The name cells of rows 0.. of `table` show `names` (as drawn: composed): each on one line,
// whole or a start of it ended with "…" that fills its cell (cut by character, not at the last
// word that fits), no letter cut at the cell's edges, and the whole name as the tool tip the
// view shows over it.
// Gives back what each cell drew.
inline QStringList expectNamesOnOneLine(QTableView& table, int nameColumn, std::span<const QString> names)
{
    QWidget& cells = *table.viewport();
    const std::vector<DrawnRun> drawn = drawnText(cells);
    const QImage pixels = cells.grab().toImage();
    QStringList shownTexts;
    for (int row = 0; row < int(names.size()); ++row) {
        const QString& name = names[std::size_t(row)];
        SCOPED_TRACE(name.toStdString());
        const QModelIndex index = table.model()->index(row, nameColumn);
        const QRect cell = table.visualRect(index);
        const CellText shown = drawnInCell(drawn, cell);
        shownTexts << shown.text;
        EXPECT_EQ(shown.lines, 1u) << shown.text.toStdString();
        const bool whole = shown.text == name;
        const bool ended = shown.text.size() > 1 && shown.text.endsWith(QChar(0x2026))
                           && name.startsWith(shown.text.chopped(1));
        EXPECT_TRUE(whole || ended) << shown.text.toStdString();

        const QImage ink = pixels.copy(cell);
        const int lastRow = ink.height() - 1;
        EXPECT_GT(inkInColumns(ink, 0, ink.width() - 1), 0) << "no name drawn";
        EXPECT_EQ(inkInColumns(ink, 0, kEdgeColumns - 1) + inkAtRightEdge(ink), 0) << "a letter cut at a side";
        EXPECT_EQ(inkInColumns(ink.copy(0, 0, ink.width(), 1), 0, ink.width() - 1)
                      + inkInColumns(ink.copy(0, lastRow, ink.width(), 1), 0, ink.width() - 1),
                  0)
            << "a line cut at the top or the bottom";
        if (ended) {
            // A cut by character leaves no room for one more character beside the text margins
            // of the cell (three pixels a side in Qt's styles); a cut after the last whole word
            // that fits leaves a word's room. Measured by advances, not by ink: a CJK face's
            // letters and full-width ellipsis ink well inside their advances.
            const QFontMetrics metrics(table.font());
            const qsizetype kept = shown.text.size() - 1;
            const qsizetype next = name.at(kept).isHighSurrogate() ? 2 : 1;
            const QString oneMore = name.left(kept + next) + QChar(0x2026);
            constexpr int kTextMargins = 8;
            EXPECT_GT(metrics.horizontalAdvance(oneMore), cell.width() - kTextMargins)
                << shown.text.toStdString() << ": one more character fits " << cell.width() << " pixels";
        }

        EXPECT_EQ(shownToolTip(table, cell.center()).toStdString(), name.toStdString());
    }
    QToolTip::hideText();
    return shownTexts;
}

// Rows 0.. of `table` hold `names`: each name cell draws the name as drawn (or a start of it
// ended with "…"), and the tool tip over it the whole name, with no markup read. Stops at the
// first that does not, before a later name can name a device (NameForms.h).
inline void expectMarkupNamesDrawnAsTyped(QTableView& table, int nameColumn, std::span<const MarkupName> names)
{
    QWidget& cells = *table.viewport();
    const std::vector<DrawnRun> drawn = drawnText(cells);
    for (int row = 0; row < int(names.size()); ++row) {
        const QString& name = names[std::size_t(row)].drawn;
        SCOPED_TRACE(name.toStdString());
        const QRect cell = table.visualRect(table.model()->index(row, nameColumn));
        const QString shown = drawnInCell(drawn, cell).text;
        ASSERT_TRUE(shown == name || (shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1))))
            << shown.toStdString();
        ASSERT_EQ(shownToolTip(table, cell.center()).toStdString(), name.toStdString());
    }
    QToolTip::hideText();
}

} // namespace tessarin::testing
