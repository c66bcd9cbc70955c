/*
 * Lays out and draws one HRV report page with ReportPageFrame's helpers. The constructor builds
 * the heart-rate graph and thirteen bars from the HRVReportLayout boxes and the kBars table, both
 * in Bar order. If the result has usable beats, draw plots the beat-by-beat heart rate, sets the
 * reference guides and bar values, and writes the numbers; otherwise it empties every graph. The
 * comment slot, footer and notice follow, and the graphs are painted last with what draw left in
 * them.
 */
#include "HRVReportPrintView.h"

#include "CommentKeys.h"
#include "HrvDisplay.h"
#include "Localize.h"
#include "PrintBarGraphView.h"
#include "ResultValueRules.h"
#include "ScrollGraphView.h"
#include "UserInfo.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace tessarin {
namespace {

const QColor kRed(255, 0, 0);
const QColor kAmber(255, 193, 0);
const QColor kGreen(0, 255, 0);
constexpr double kTrendTop = 140;      // beats per minute
constexpr double kTrendBottom = 40;
constexpr double kLineWidth = 0.5;
constexpr char kHrvValueSize[] = "hrv_value_size";

// One bar's fixed look and scale. The first four rows take natural logs on 0..12, the SNS and PNS
// shares are upright on 0..100, and the rest are horizontal 0..100 bars.
struct BarSetup {
    QColor color;
    BAR_MODE mode;
    GRADIENT_DIR direction;
    double minimum;
    double maximum;
    double gap;
};

// In the order of HRVReportPrintView::Bar.
const std::array<BarSetup, HRVReportPrintView::barCount> kBars{{
    {QColor(198, 157, 205), BAR_MODE::Vertical, GRADIENT_DIR::LTR, 0, 12, 10},
    {QColor(166, 201, 125), BAR_MODE::Vertical, GRADIENT_DIR::LTR, 0, 12, 10},
    {QColor(202, 92, 100), BAR_MODE::Vertical, GRADIENT_DIR::LTR, 0, 12, 10},
    {QColor(47, 155, 223), BAR_MODE::Vertical, GRADIENT_DIR::LTR, 0, 12, 10},
    {QColor(202, 92, 100), BAR_MODE::Vertical, GRADIENT_DIR::LTR, 0, 100, 25},
    {QColor(47, 155, 223), BAR_MODE::Vertical, GRADIENT_DIR::LTR, 0, 100, 25},
    {QColor(230, 199, 198), BAR_MODE::Horizontal, GRADIENT_DIR::TTB, 0, 100, 15},
    {QColor(231, 186, 138), BAR_MODE::Horizontal, GRADIENT_DIR::TTB, 0, 100, 15},
    {QColor(173, 184, 134), BAR_MODE::Horizontal, GRADIENT_DIR::TTB, 0, 100, 15},
    {QColor(230, 199, 198), BAR_MODE::Horizontal, GRADIENT_DIR::TTB, 0, 100, 15},
    {QColor(230, 199, 198), BAR_MODE::Horizontal, GRADIENT_DIR::TTB, 0, 100, 15},
    {QColor(193, 218, 201), BAR_MODE::Horizontal, GRADIENT_DIR::TTB, 0, 100, 15},
    {QColor(229, 156, 213), BAR_MODE::Horizontal, GRADIENT_DIR::TTB, 0, 100, 15},
}};
// Keeps the layout boxes and the setup rows the same length, so the constructor's single index is
// valid for both.
static_assert(HRVReportLayout::bars.size() == kBars.size());

void setupPrintBarGraph(PrintBarGraphView& bar, const BarSetup& setup)
{
    bar.value = 0;
    bar.barGab = setup.gap;
    bar.minValue = setup.minimum;
    bar.maxValue = setup.maximum;
    bar.barMode = setup.mode;
    bar.setGradientColors({setup.color, setup.color});
    bar.gradientDriection = setup.direction;
}

QString defaultNote(const PPGResultInfo& result)
{
    return result.loadComment().value_or(QString());
}

} // namespace

HRVReportPrintView::HRVReportPrintView(std::shared_ptr<UserInfo> person, std::shared_ptr<PPGResultInfo> result,
                                       std::optional<engine::_REFRANGE> range, const QRectF& frame,
                                       std::shared_ptr<const SetInfo> settings)
    : ReportPageFrame(frame, std::move(settings)),
      userInfo(std::move(person)),
      resultInfo(std::move(result)),
      refRange(range),
      loadComment(defaultNote),
      hrvGraph(std::make_unique<ScrollGraphView>(boxRect(HRVReportLayout::hrvGraph)))
{
    hrvGraph->graphMode = GRAPH_MODE::Scroll;
    hrvGraph->isOutline = false;
    hrvGraph->lineColor = kGreen;
    // Each bar gets the box and setup row of the same index, and index i is also the Bar value i.
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        bars_[i] = std::make_unique<PrintBarGraphView>(boxRect(HRVReportLayout::bars[i]));
        setupPrintBarGraph(*bars_[i], kBars[i]);
    }
}

HRVReportPrintView::~HRVReportPrintView() = default;

void HRVReportPrintView::draw(QPainter& painter)
{
    // With any of the three missing, nothing is drawn, not even the background.
    if (!userInfo || !resultInfo || !resultInfo->ppgResult)
        return;
    const PPGResult& result = *resultInfo->ppgResult;
    const bool usable = hasUsableBeats(result);
    drawBackground(painter, localized(QStringLiteral("print_hrv")));
    drawReportHeader(painter, *userInfo, *resultInfo);
    if (usable) {
        drawHeartRateTrend(result);
        const TextStyle value{pageFont(painter, QLatin1String(kHrvValueSize))};
        drawCentredText(painter, result::numberText("%.f", result.mhrt), HRVReportLayout::meanHeartRate, value);
        drawCentredText(painter, QString::number(result.artifact), HRVReportLayout::artifact, value);
        setReferenceGuides();
        setBarValues(result);
        drawCentredText(painter, result::scoreText(result.stressScore), HRVReportLayout::stressScore, value);
    } else {
        emptyGraphs();
    }
    // The readers are lambdas, run only if commentSlotText calls them; a null loadComment reads as
    // an empty note.
    drawCommentSlot(painter,
                    commentSlotText(usable, [&] { return loadComment ? loadComment(*resultInfo) : QString(); },
                                    [&] { return generatedComment(result); }),
                    HRVReportLayout::comment, HRVReportLayout::notice);
    drawFooter(painter, HRVReportLayout::footer);
    drawNotice(painter, HRVReportLayout::notice);
    paintGraphs(painter);
}

void HRVReportPrintView::drawHeartRateTrend(const PPGResult& result)
{
    hrvGraph->clearGraph();
    hrvGraph->lineWidth = kLineWidth;
    // A fixed 40..140 range instead of the automatic gain, with the X count set to one point per
    // interval.
    hrvGraph->autoYGain = false;
    hrvGraph->maxYval = kTrendTop;
    hrvGraph->minYval = kTrendBottom;
    hrvGraph->maxXCount = std::int64_t(result.nInterval.size());
    const HeartRateSeries series = heartRateSeries(result.nInterval, result.mhrt);
    for (double rate : series.rates)
        hrvGraph->addValue(rate);
    // Without intervals, no mean or deviation lines are drawn.
    if (result.nInterval.empty())
        return;
    const double deviation = series.deviation;
    // These lines replace any earlier ones: with a mean of 70 and a deviation of 5, they sit at 75
    // (red), 70 (amber) and 65 (red).
    hrvGraph->guideLineY = {result.mhrt + deviation, result.mhrt, result.mhrt - deviation};
    hrvGraph->guideLineYColor = {kRed, kAmber, kRed};
}

void HRVReportPrintView::setReferenceGuides()
{
    // Guides are switched off on every bar first, so no guide is drawn without a reference range
    // or on bars past the guides returned.
    for (auto& bar : bars_)
        bar->shouldGuidLine = false;
    if (!refRange)
        return;
    const auto guides = referenceGuides(*refRange);
    // The guides fill bars from index 0 in Bar order; each pair's first value is the upper line
    // and its second the lower.
    for (std::size_t i = 0; i < guides.size(); ++i) {
        PrintBarGraphView& bar = *bars_[i];
        bar.maxGuideLine = guides[i].first;
        bar.minGuideLine = guides[i].second;
        bar.shouldGuidLine = true;
        bar.guideLineWidth = kLineWidth;
        bar.guideLineColor = Qt::black;
    }
}

void HRVReportPrintView::setBarValues(const PPGResult& result)
{
    // The first nine bars, tpGraph to hrScoreGraph, take these values in order; the powers go on
    // the log scale, so a TP of 1000 sits near 6.9 of the bar's 12.
    const std::array<double, 9> values{std::log(result.tp), std::log(result.vlf), std::log(result.lf),
                                       std::log(result.hf), result.LFNorm,         result.HFNorm,
                                       result.TPScore,      result.LFScore,        result.HFScore};
    for (std::size_t i = 0; i < values.size(); ++i)
        bars_[i]->value = values[i];
    setBalanceBar(result.RatioScore);
    // The three index bars are rescaled by indexBarScale before being set.
    bars_[psiGraph]->value = result::indexBarScale(result.psiScore);
    bars_[msiGraph]->value = result::indexBarScale(result.msiScore);
    bars_[sdnnGraph]->value = result::indexBarScale(result.sdnnScore);
}

void HRVReportPrintView::setBalanceBar(double ratioScore)
{
    // The printed bar's own width, in points, not the whole pixels of a widget.
    bars_[ratioGraph]->value = result::balanceBandPosition(ratioScore, boxRect(HRVReportLayout::bars[ratioGraph]).width());
}

void HRVReportPrintView::emptyGraphs()
{
    hrvGraph->clearGraph();
    // Guides are cleared too, so none from an earlier draw of this view is printed.
    for (auto& bar : bars_) {
        bar->value = std::numeric_limits<double>::quiet_NaN();   // draws no bar
        bar->shouldGuidLine = false;
    }
}

QString HRVReportPrintView::generatedComment(const PPGResult& r) const
{
    // Five comments, one per line: the heart-rate state, the TP state, the LF state, the balance
    // score, and one from artifacts, the SDNN, PSI and MSI states and the minimum heart rate.
    return GetMeanHrtComment(r.hrtState) + u'\n' + GetTPComment(r.tpState) + u'\n' + GetLFComment(r.lfState) + u'\n'
         + GetRatioComment(r.RatioScore) + u'\n'
         + GetHrvComment(r.artifact, r.sdnnState, r.psiState, r.msiState, r.minHrt);
}

void HRVReportPrintView::paintGraphs(QPainter& painter) const
{
    paintSubview(painter, *hrvGraph, HRVReportLayout::hrvGraph);
    // Each bar is painted in its own layout box, after the heart-rate graph.
    for (std::size_t i = 0; i < bars_.size(); ++i)
        paintSubview(painter, *bars_[i], HRVReportLayout::bars[i]);
}

} // namespace tessarin
