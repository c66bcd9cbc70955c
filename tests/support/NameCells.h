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

// The widest character of `text` in `font`: what a cut by character may leave free of a cell.
inline int widestCharacter(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    int widest = metrics.horizontalAdvance(QChar(0x2026));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        widest = std::max(widest, metrics.horizontalAdvance(text.sliced(i, length)));
        i += length - 1;
    }
    return widest;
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
            // A cut by character leaves less than one more character free, beside the text
            // margins of the cell (three pixels a side in Qt's styles); a cut after the last
            // whole word that fits leaves a word's room.
            int first = 0;
            while (first < ink.width() && inkInColumns(ink, first, first) == 0)
                ++first;
            int last = ink.width() - 1;
            while (last > first && inkInColumns(ink, last, last) == 0)
                --last;
            const int free = ink.width() - (last - first + 1);
            constexpr int kTextMargins = 8;
            EXPECT_LE(free, widestCharacter(name, table.font()) + kTextMargins)
                << shown.text.toStdString() << ": " << free << " of " << ink.width() << " columns free";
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
