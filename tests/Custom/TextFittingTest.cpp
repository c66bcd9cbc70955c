/*
 * Tests the text-fitting helpers and the two text widgets built on them. fittingFontSize starts
 * one point below the rectangle's smaller side and steps down one point at a time until a measure
 * callable's size fits. FakeMeasure records each size it is asked for, so the tests check the
 * sequence tried as well as the result. fittingFontPointSize picks the largest whole size whose
 * text spreads over the lines that fit, wholeLinesText keeps whole wrapped lines and ends with an
 * ellipsis when lines are dropped, and fitInWidth shrinks a font to a floor and then elides.
 * AutoSizingTextField picks its size when painted, and VxVerticallyCenteredTextFieldCell centres
 * its text rectangle vertically.
 */
#include "AutoSizingTextField.h"
#include "TextFitting.h"
#include "VxVerticallyCenteredTextFieldCell.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tessarin::view;

namespace {

// A text whose one-line width is `widthPerPoint` × size and whose height is the size; at a
// size with no font it measures with a default font of 12.
struct FakeMeasure {
    qreal widthPerPoint;
    // Every size passed in, in order, for comparison with the expected search.
    std::vector<qreal> tried;
    QSizeF operator()(const QString&, qreal points)
    {
        tried.push_back(points);
        // A size of zero or less is measured at 12, so 12 high and widthPerPoint × 12 wide.
        const qreal measured = points > 0 ? points : 12;
        return {widthPerPoint * measured, measured};
    }
};

// Descending by one point and inclusive: countdown(19, 10) gives the ten sizes 19 to 10.
std::vector<qreal> countdown(qreal from, qreal downTo)
{
    std::vector<qreal> sizes;
    for (qreal size = from; size >= downTo; size -= 1)
        sizes.push_back(size);
    return sizes;
}

} // namespace

TEST(FittingFontSize, StepsDownFromTheSmallerSideUntilTheTextFits)
{
    // A width per point so large that no size fits.
    const qreal never = 1e9;
    struct Case {
        const char* name;
        QRectF rect;
        qreal widthPerPoint;
        qreal expected;
        std::vector<qreal> tried;
    };
    // The start is the smaller side minus one: 20 gives 19, and 20.5 gives 19.5. Steps continue
    // while the size is at least 0, and the first fit is returned. When nothing fits, the start is
    // returned. A start below 0 tries nothing, so 0.5 gives -0.5 and 0 gives -1. A 1 × 1 rectangle
    // tries only 0, which measures as 12 wide and fails.
    const Case cases[] = {
        {"fits at once", {0, 0, 100, 20}, 1, 19, {19}},
        {"fits at 10", {0, 0, 100, 20}, 10, 10, countdown(19, 10)},
        {"fractional, never fits, never 0", {0, 0, 20.5, 40}, never, 19.5, countdown(19.5, 0.5)},
        {"whole, never fits, tries 0 last", {0, 0, 5, 5}, never, 4, {4, 3, 2, 1, 0}},
        {"tiny rectangle fits at 0 only with a tiny default font", {0, 0, 13, 13}, 0.5, 12, {12}},
        {"one by one tries only 0", {0, 0, 1, 1}, 1, 0, {0}},
        {"one by one, nothing fits", {0, 0, 1, 1}, never, 0, {0}},
        {"below one point tries nothing", {0, 0, 0.5, 10}, 1, -0.5, {}},
        {"empty rectangle", {0, 0, 0, 0}, 1, -1, {}},
    };
    for (const Case& c : cases) {
        FakeMeasure measure{c.widthPerPoint, {}};
        // std::ref keeps the recorded sizes in this measure rather than in a copy held by the
        // call.
        const qreal size = fittingFontSize(QStringLiteral("x"), c.rect, std::ref(measure));
        EXPECT_DOUBLE_EQ(size, c.expected) << c.name;
        EXPECT_EQ(measure.tried, c.tried) << c.name;
    }
}

TEST(FittingFontSize, AnEndlessRectangleIsNotSearched)
{
    FakeMeasure measure{1, {}};
    const qreal infinite = std::numeric_limits<qreal>::infinity();
    // An infinite rectangle returns infinity without measuring anything.
    EXPECT_TRUE(std::isinf(fittingFontSize(QStringLiteral("x"), QRectF(0, 0, infinite, infinite), std::ref(measure))));
    EXPECT_TRUE(measure.tried.empty());
}

TEST(FittingFontSize, RealFontFitsTheLabelAndACollapsedLabelKeepsItsFont)
{
    QLabel label(QStringLiteral("2026-12-15 (3)"));
    label.resize(160, 30);
    // Returns true when the label's font was set to a fitted size.
    ASSERT_TRUE(applyFittingFontSize(label));
    const QSizeF measured = QFontMetricsF(label.font(), &label).size(Qt::TextSingleLine, label.text());
    EXPECT_LE(measured.width(), 160);
    EXPECT_LE(measured.height(), 30);
    // One point larger would not fit (or the size is the largest the box allows).
    const qreal fitted = label.font().pointSizeF() * label.logicalDpiY() / 72.0;
    const QFont larger = fontAtViewSize(label.font(), fitted + 1, &label);
    const QSizeF largerSize = QFontMetricsF(larger, &label).size(Qt::TextSingleLine, label.text());
    // A 30-high box starts the search at 29, so a size one above 28 or more can exceed what the
    // box allows.
    EXPECT_TRUE(largerSize.width() > 160 || largerSize.height() > 30 || fitted + 1 > 29);

    QLabel collapsed(QStringLiteral("2026-12-15"));
    collapsed.resize(0, 0);
    const QFont before = collapsed.font();
    // A 0 × 0 label starts below zero, so the call returns false and the font stays as it was.
    EXPECT_FALSE(applyFittingFontSize(collapsed));
    EXPECT_EQ(collapsed.font(), before);
}

TEST(FittingFontPointSize, LargestWholeSizeWhoseTextSpreadsOverTheFittingLines)
{
    // The text is 10 points wide per point of size and its line is as high as the size.
    const auto measure = [](int points) { return QSizeF(10.0 * points, points); };
    struct Case {
        const char* name;
        int smallest, largest;
        QSizeF box;
        bool empty;
        int expected;
    };
    // The number of lines is the box height divided by the line height, rounded down, and a size
    // fits when its width divided by that count is within the box width. Example, 40 × 39: at 12
    // there are 3 lines and 120 / 3 = 40 fits, while at 13 there are 3 lines and 43.3 is over 40.
    // The largest fitting size is returned, or the smallest when even that fails, and empty text
    // takes the largest.
    const Case cases[] = {
        {"fails at the smallest size", 8, 50, {50, 8}, false, 8},
        {"fits at every size", 8, 50, {1000, 60}, false, 50},
        {"first fails at 13", 8, 50, {120, 13}, false, 12},   // one line: 130 > 120 at 13
        {"three lines spread the width", 8, 50, {40, 39}, false, 12}, // 13: 130 / 3 lines > 40
        {"one line high wraps nothing", 8, 50, {100, 10}, false, 10},
        {"empty text fits everywhere", 8, 50, {1, 1}, true, 50},
        {"smallest above largest", 50, 8, {1000, 1000}, false, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittingFontPointSize(c.smallest, c.largest, c.box, c.empty, measure), c.expected) << c.name;

    // A line of no height fits no line: the text does not fit, and nothing divides by 0.
    const auto flat = [](int points) { return QSizeF(points, 0); };
    // A zero line height gives no lines, so the text fails and the result is the smallest size.
    EXPECT_EQ(fittingFontPointSize(8, 50, {1000, 1000}, false, flat), 8);
}

// A page at 72 dpi: one point a pixel.
QImage paperAt72Dpi()
{
    QImage paper(10, 10, QImage::Format_ARGB32);
    // 2835 dots per metre is about 72 dots per inch, so one point is one pixel.
    paper.setDotsPerMeterX(2835);
    paper.setDotsPerMeterY(2835);
    return paper;
}

TEST(WholeLinesText, KeepsTheLinesThatFitWholeAndEndsThemWithAnEllipsis)
{
    const QImage paper = paperAt72Dpi();
    QFont font(QStringLiteral("Noto Sans CJK KR"));
    // A 10-pixel font measured against the 72 dpi page, so its metrics do not depend on the
    // screen.
    font.setPixelSize(10);
    const QFontMetricsF metrics(font, &paper);
    const qreal line = metrics.lineSpacing();
    const QString story = QStringLiteral("The quick brown fox jumps over the lazy dog and runs far away. ").repeated(8);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // The height of the text wrapped at the given width, with the same flags that wholeLinesText
    // must respect.
    const auto heightOf = [&](const QString& text, qreal width) {
        return metrics.boundingRect(QRectF(0, 0, width, 1000), flags, text).height();
    };

    const struct {
        const char* name;
        QString text;
        QSizeF box;
        // Lines kept; 0 means nothing is kept.
        int lines;   // kept; -1: the text as it is
    } cases[] = {
        {"fits", QStringLiteral("Short note"), {200, 3 * line}, -1},
        {"fits exactly", story, {200, heightOf(story, 200)}, -1},
        // A painter puts each line on a whole unit, so three lines take a little more than three.
        {"three lines of many", story, {200, 3 * line + 2}, 3},
        {"one line", story, {200, line}, 1},
        {"not one line", story, {200, line - 1}, 0},
        {"paragraphs", QStringLiteral("First\nSecond\nThird\nFourth"), {200, 2 * line + 2}, 2},
        {"a word wider than the box", QStringLiteral("x").repeated(200), {100, 2 * line + 2}, 2},
        {"a long word broken, all of it kept", QStringLiteral("x").repeated(50), {100, 4 * line}, 3},
    };
    for (const auto& c : cases) {
        const QString kept = wholeLinesText(c.text, font, c.box, &paper);
        if (c.lines < 0) {
            EXPECT_EQ(kept, c.text) << c.name;
            continue;
        }
        if (c.lines == 0) {
            EXPECT_TRUE(kept.isEmpty()) << c.name;
            continue;
        }
        // The kept lines are joined by newlines, so the count is the newlines plus one.
        EXPECT_EQ(kept.count(u'\n') + 1, c.lines) << c.name;
        // The ellipsis says that lines were left over, and only then.
        const bool shortened = kept.endsWith(QChar(0x2026));
        // The ellipsis appears exactly when the kept text, newlines removed, differs from the
        // input.
        EXPECT_NE(shortened, QString(kept).remove(u'\n') == c.text) << c.name;
        EXPECT_LE(heightOf(kept, c.box.width()), c.box.height()) << c.name;
        for (const QString& part : kept.split(u'\n'))
            EXPECT_LE(metrics.horizontalAdvance(part), c.box.width()) << c.name << ": " << part.toStdString();
        // What is kept is the text's beginning, line breaks standing where spaces or breaks were.
        QString words = shortened ? kept.chopped(1) : kept;
        words.replace(u'\n', u' ');
        QString begin = c.text;
        begin.replace(u'\n', u' ');
        // Spaces are removed before comparing, because a line break may stand where a space was.
        EXPECT_TRUE(begin.simplified().remove(u' ').startsWith(words.simplified().remove(u' '))) << c.name;
    }
}

TEST(FitInWidth, SetsATooWideTextSmallerThenEndsItWithAnEllipsis)
{
    const QImage paper = paperAt72Dpi();
    QFont font(QStringLiteral("Noto Sans CJK KR"));
    font.setPointSizeF(15);
    const auto widthAt = [&](const QString& text, const QFont& sized) {
        return QFontMetricsF(sized, &paper).size(0, text).width();
    };
    const QString name = QStringLiteral("Anna-Katharina Müller-Lüdenscheidt-Hohenberg");
    // The name's width at 15 points, the reference for each case width.
    const qreal whole = widthAt(name, font);

    enum Expected { Unchanged, Smaller, Ellipsis };
    const struct {
        const char* name;
        QString text;
        qreal width;
        Expected expected;
    } cases[] = {
        {"fits", name, whole + 1, Unchanged},
        {"fits exactly", name, whole, Unchanged},
        {"empty", QString(), 0, Unchanged},
        {"a little too wide", name, whole * 0.9, Smaller},
        {"near the floor", name, whole * 0.55, Smaller},
        {"too wide at the floor", name, whole * 0.3, Ellipsis},
        {"two lines, one too wide", QStringLiteral("Mar-05-2024\n14:07:00 and more"), 40, Ellipsis},
        {"no room", name, 0, Ellipsis},
    };
    for (const auto& c : cases) {
        // 7.5 points is the floor that the font may shrink to.
        const FittedText fitted = fitInWidth(c.text, font, 7.5, c.width, 100, &paper);
        // 0.55 of the width needs roughly 8.25 points, still above the floor, so the font shrinks.
        // 0.3 would need about 4.5, below the floor, so the text is elided at 7.5.
        switch (c.expected) {
        case Unchanged:
            EXPECT_EQ(fitted.text, c.text) << c.name;
            EXPECT_EQ(fitted.font, font) << c.name;
            break;
        case Smaller:
            EXPECT_EQ(fitted.text, c.text) << c.name;
            EXPECT_LT(fitted.font.pointSizeF(), 15) << c.name;
            EXPECT_GE(fitted.font.pointSizeF(), 7.5) << c.name;
            EXPECT_EQ(fitted.font.family(), font.family()) << c.name;
            // Not much smaller than it has to be.
            EXPECT_GT(widthAt(c.text, fitted.font), c.width * 0.95) << c.name;
            break;
        case Ellipsis:
            EXPECT_EQ(fitted.font.pointSizeF(), 7.5) << c.name;
            EXPECT_TRUE(fitted.text.contains(QChar(0x2026)) || fitted.text.isEmpty()) << c.name;
            break;
        }
        // Every line of the result fits the width at the chosen font, in every case.
        for (const QString& line : fitted.text.split(u'\n'))
            EXPECT_LE(widthAt(line, fitted.font), c.width) << c.name << ": " << line.toStdString();
    }
}

TEST(AutoSizingTextField, PicksItsSizeWhenDrawnAndSettles)
{
    AutoSizingTextField field;
    field.setText(QStringLiteral("Heart rate variability"));
    field.resize(40, 12);
    // The size is chosen while painting, and grab() triggers that paint.
    field.grab();
    const qreal small = field.font().pointSizeF() * field.logicalDpiY() / 72.0;
    // Long text in a 40 × 12 field falls to the smallest size and wraps.
    EXPECT_NEAR(small, AutoSizingTextField::smallestSize, 0.01);
    EXPECT_TRUE(field.wordWrap());

    field.setText(QStringLiteral("HR"));
    field.resize(800, 400);
    field.grab();
    const QFont settled = field.font();
    EXPECT_NEAR(settled.pointSizeF() * field.logicalDpiY() / 72.0, AutoSizingTextField::largestSize, 0.01);
    // Painting again at the same size and text keeps the font, so the size has settled.
    field.grab(); // a second paint changes nothing, so no paint schedules another
    EXPECT_EQ(field.font(), settled);

    field.setText(QString());
    // Empty text fits at any size, so the largest bound, 50, is used.
    EXPECT_NEAR(field.fittingFont(8, 50).pointSizeF() * field.logicalDpiY() / 72.0, 50, 0.01);
}

TEST(VerticallyCenteredCell, CentresTheTextAndMovesItTenPointsIn)
{
    struct Case {
        QRectF platform;
        qreal cellHeight;
        QRectF expected;
    };
    // The left edge becomes 10 in every case, even with a platform rectangle at x = 5, and the
    // width is kept. y = top + (height − cell height) / 2, for example 7 + (30 − 10) / 2 = 17. A
    // cell taller than the rectangle is clamped to it, so 150 gives 100 at y 0.
    const Case cases[] = {
        {{0, 0, 100, 100}, 20, {10, 40, 100, 20}},
        {{5, 7, 80, 30}, 10, {10, 17, 80, 10}},
        {{0, 0, 100, 100}, 100, {10, 0, 100, 100}},
        {{0, 0, 100, 100}, 150, {10, 0, 100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VxVerticallyCenteredTextFieldCell::drawingRectForBounds(c.platform, c.cellHeight), c.expected)
            << c.cellHeight;

    VxVerticallyCenteredTextFieldCell cell;
    cell.setText(QStringLiteral("Name"));
    cell.resize(200, 60);
    // The text rectangle starts at x = 10 and is centred near the middle of the 60-high cell.
    const QRectF text = cell.textRect();
    EXPECT_DOUBLE_EQ(text.left(), 10);
    EXPECT_NEAR(text.center().y(), 30, 0.5);
}
