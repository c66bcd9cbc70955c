/*
 * Builds and prints the history page. The constructor gives each of the thirteen rows a
 * LineGraphView with a fixed style and a fixed y range taken from the history rows. `prepare`
 * analyses the window's results that lack an analysis and stores the outcome in those results.
 * Each `draw` paints the background, header and row titles, then empties every graph and refills
 * it column by column before painting it. The graphs are therefore rebuilt from `results` at every
 * drawing.
 */
#include "HistoryPrintView.h"

#include "LineGraphView.h"
#include "Localize.h"
#include "UserInfo.h"

#include <QPainter>

namespace tessarin {
namespace {

const QColor kTitleBlue(98, 182, 230);
const QColor kBlack(0, 0, 0);
const QColor kApgPoint(152, 251, 152);
const QColor kBalancePoint(255, 10, 191);
const QColor kIndexPoint(10, 191, 255);
const QColor kSpectralPoint(191, 255, 10);

// The point colour of each row, in row order.
const std::array<QColor, 13> kPointColors{
    kApgPoint,      kApgPoint,      kApgPoint,                       // wave type, SP, RBV
    kBalancePoint,  kBalancePoint,                                   // TP score, balance
    kIndexPoint,    kIndexPoint,    kIndexPoint,                     // PSI, MSI, SDNN
    kSpectralPoint, kSpectralPoint,                                  // LF score, HF score
    QColor(10, 10, 255), QColor(255, 10, 10), QColor(0, 255, 0),    // heart rate, ectopic, stress
};

// Used when the size text is not a positive whole number.
constexpr double kFallbackLabelSize = 6;
// These keys must match the string tables' entries letter for letter, so they stay as written.
constexpr char kUserLabelSize[] = "user_lable_size";
constexpr char kRowTitleSize[] = "history_lablename_szie";
constexpr char kPointLabelSize[] = "history_lable_szie";

} // namespace

// Column k spans historyColumnBounds[k] to [k+1]: column 0 is 275..447 across and 397..470 down.
// Six bounds allow columns 0 to 4 only.
PageBox HistoryPrintLayout::dateBox(std::int64_t column)
{
    const auto c = std::size_t(column);
    return {historyColumnBounds[c], historyColumnBounds[c + 1], dateTop, dateBottom};
}

// The title box runs from rowTitleLeft to graphLeft, so it sits just left of its own row's graph.
PageBox HistoryPrintLayout::rowTitleBox(std::size_t row)
{
    return {rowTitleLeft, graphLeft, rows[row].first, rows[row].second};
}

PageBox HistoryPrintLayout::graphBox(std::size_t row)
{
    return {graphLeft, graphRight, rows[row].first, rows[row].second};
}

// toInt in base 10 accepts only a whole number. "7" gives 7, while "6.5", "0" or a key with no
// entry (read back as the key itself) give 6.
double HistoryPrintView::pointLabelSize()
{
    bool ok = false;
    const int size = localized(QLatin1String(kPointLabelSize)).toInt(&ok, 10);
    return ok && size > 0 ? double(size) : kFallbackLabelSize;
}

HistoryPrintView::HistoryPrintView(std::shared_ptr<UserInfo> person, PPGResultList list, std::int64_t start,
                                   const QRectF& frame, std::shared_ptr<const SetInfo> settings, Analyzer analyze)
    : ReportPageFrame(frame, std::move(settings)),
      userInfo(std::move(person)),
      results(std::move(list)),
      selectedIndex(start),
      analyze_(std::move(analyze))
{
    const auto rows = history::historyRows();
    for (std::size_t i = 0; i < graphs_.size(); ++i) {
        // The age-dependent maximum is set when the loop reaches the Artifact row, before that
        // row's range is read. Rows before it get the member's initial 5. With no person the age
        // is taken as 0.
        if (rows[i].id == history::HistoryRowId::Artifact)
            artifactMax = history::artifactMaxForAge(userInfo ? userInfo->age() : 0);
        auto graph = std::make_unique<LineGraphView>(boxRect(HistoryPrintLayout::graphBox(i)));
        graph->lineWidth = 0.5;
        graph->lineColor = kBlack;
        graph->pointWidth = 4;
        graph->pointColor = kPointColors[i];
        graph->lableFontSize = pointLabelSize();
        graph->yGap = 18;
        graph->isOutline = false;
        // The y range stays as the row defines it. A point beyond it is clipped at the row's box
        // by paintSubview.
        graph->autoYGain = false;
        const history::HistoryRowRange range = history::historyRowRange(rows[i], artifactMax);
        graph->maxYval = range.maxYval;
        graph->minYval = range.minYval;
        // One x slot per result of the window, so column k of every row lines up with date box k.
        graph->maxXCount = history::kWindowSize;
        graphs_[i] = std::move(graph);
    }
}

HistoryPrintView::~HistoryPrintView() = default;

bool HistoryPrintView::hasData() const
{
    // An index past the list or below 0, or no person, leaves both `prepare` and `draw` doing
    // nothing.
    return userInfo && selectedIndex >= 0 && selectedIndex < std::int64_t(results.size());
}

void HistoryPrintView::prepare()
{
    if (!hasData() || !analyze_)
        return;
    // The window is the half-open range first..end of result indices around selectedIndex.
    const history::HistoryWindow window = history::historyWindow(selectedIndex, std::int64_t(results.size()));
    for (std::int64_t i = window.first; i < window.end; ++i) {
        PPGResultInfo& result = *results[std::size_t(i)];
        // An analysis that fails stores an empty optional. The result then stays unanalysed and is
        // tried again by the next `prepare`.
        if (!result.ppgResult)
            result.ppgResult = analyze_(*userInfo, result.filename, result.measureMode);
    }
}

void HistoryPrintView::draw(QPainter& painter)
{
    if (!hasData())
        return;
    drawBackground(painter, QStringLiteral("print_history"));
    drawHeader(painter);
    drawRowTitles(painter);
    // Values are appended during filling, so clearing first keeps a repeated `draw` (for example
    // from a print preview) from stacking columns.
    emptyGraphs();
    fillColumns(painter);
    drawFooter(painter, HistoryPrintLayout::footer);
    drawNotice(painter, HistoryPrintLayout::notice);
    paintGraphs(painter);
}

void HistoryPrintView::drawHeader(QPainter& painter) const
{
    const TextStyle title{pageFont(painter, QLatin1String(kUserLabelSize)), kTitleBlue};
    drawCentredText(painter, localized(QStringLiteral("IDS_DTITLE_NAME")), HistoryPrintLayout::nameTitle, title);
    drawCentredText(painter, localized(QStringLiteral("IDS_DTITLE_GENDER")), HistoryPrintLayout::genderTitle, title);
    drawCentredText(painter, localized(QStringLiteral("IDS_DTITLE_AGE")), HistoryPrintLayout::ageTitle, title);
    drawPersonName(painter, userInfo->strName, HistoryPrintLayout::name);
    const TextStyle sexAge{headerFont(painter, QLatin1String(pagekeys::userSexAge))};
    drawCentredText(painter, genderText(userInfo->genderType), HistoryPrintLayout::gender, sexAge);
    drawCentredText(painter, QString::number(userInfo->age()), HistoryPrintLayout::age, sexAge);
}

void HistoryPrintView::drawRowTitles(QPainter& painter) const
{
    const TextStyle style{pageFont(painter, QLatin1String(kRowTitleSize)), kTitleBlue, Qt::AlignHCenter, true};
    const auto rows = history::historyRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        drawCentredText(painter, localized(QLatin1String(rows[i].titleKey)), HistoryPrintLayout::rowTitleBox(i), style);
}

void HistoryPrintView::emptyGraphs()
{
    for (auto& graph : graphs_) {
        graph->dataFloats.clear();
        graph->guideLableX.clear();
        graph->guideLableXColor.clear();
    }
}

QString HistoryPrintView::dateLabel(const PPGResultInfo& result) const
{
    // The report's date with the time on a second line, the index right behind the time.
    QString text = reportDateText(result.resultTime);
    // Only the last blank becomes a line break. "2024-03-05 14:07" with index 3 reads
    // "2024-03-05", then "14:07(3)" on the next line.
    const qsizetype blank = text.lastIndexOf(u' ');
    if (blank >= 0)
        text[blank] = u'\n';
    return text + u'(' + QString::number(result.resultIndex) + u')';
}

void HistoryPrintView::fillColumns(QPainter& painter)
{
    const history::HistoryWindow window = history::historyWindow(selectedIndex, std::int64_t(results.size()));
    const history::HistoryTexts texts = history::HistoryTexts::lookUp();
    const std::size_t balanceRow = std::size_t(history::HistoryRowId::Balance);
    // The balance point is a share of its row's height on the page.
    const history::HistoryFill fill{artifactMax, boxRect(HistoryPrintLayout::graphBox(balanceRow)).height()};
    const TextStyle dateStyle{pageFont(painter, QLatin1String(pagekeys::resultTime)), kBlack, Qt::AlignHCenter};
    const auto rows = history::historyRows();
    for (std::int64_t i = window.first; i < window.end; ++i) {
        const PPGResultInfo& result = *results[std::size_t(i)];
        // A result without an analysis gets no date. It still adds a value and a label to every
        // row below, so later columns keep their place.
        if (result.ppgResult)
            drawCentredText(painter, dateLabel(result), HistoryPrintLayout::dateBox(window.columnOf(i)), dateStyle);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const history::HistoryPoint point = history::historyPoint(rows[row], result, texts, fill);
            graphs_[row]->addValue(point.value);
            graphs_[row]->addGuideLabel(point.label, kBlack);
        }
    }
    // Filled newest first; value k of every graph now belongs to column k.
    for (auto& graph : graphs_)
        graph->reverseValues();
}

void HistoryPrintView::paintGraphs(QPainter& painter) const
{
    // Each graph is clipped to its own row box, so an out-of-range point cannot cover the row
    // above or below.
    for (std::size_t i = 0; i < graphs_.size(); ++i)
        paintSubview(painter, *graphs_[i], HistoryPrintLayout::graphBox(i));
}

} // namespace tessarin
