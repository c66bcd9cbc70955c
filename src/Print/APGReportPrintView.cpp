/*
 * Lays out and draws one APG report page with ReportPageFrame's helpers. draw checks that a person
 * and an analysed result exist, then draws the background and header. If the result has usable
 * beats, it fills the two curve graphs and the two score bars and writes the numbers; otherwise it
 * empties the graphs. The comment slot, footer and notice follow, and the four graph subviews are
 * painted last with whatever draw just put in them.
 */
#include "APGReportPrintView.h"

#include "CommentKeys.h"
#include "Localize.h"
#include "PrintBarGraphView.h"
#include "ResultValueRules.h"
#include "ScrollGraphView.h"
#include "UserInfo.h"

#include <QPainter>

#include <limits>

namespace tessarin {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kSpBarColor(193, 218, 201);
const QColor kRbvBarColor(192, 182, 159);
constexpr double kScoreBarGap = 15;
constexpr double kCurveLineWidth = 0.5;
constexpr std::array<const char*, 5> kWaveLabels{"a", "b", "c", "d", "e"};

constexpr char kApgValueSize[] = "apg_value_size";
constexpr char kWaveTypeSize[] = "wave_type_size";
constexpr char kTypeValueSize[] = "type_value_size";

// Shared by both score bars: a horizontal bar over minimum..maximum in one flat colour, its value
// reset to 0 until draw sets it.
void setupPrintBarGraph(PrintBarGraphView& bar, const QColor& color, double minimum, double maximum, double gap)
{
    bar.value = 0;
    bar.barGab = gap;
    bar.minValue = minimum;
    bar.maxValue = maximum;
    bar.barMode = BAR_MODE::Horizontal;
    bar.setGradientColors({color, color});
    bar.gradientDriection = GRADIENT_DIR::TTB;
}

// Clears before adding, so a second draw does not add to the first; the X count is the sample
// count, and the Y range is left to the automatic gain.
void fillCurve(ScrollGraphView& graph, const std::vector<double>& samples)
{
    graph.clearGraph();
    graph.lineWidth = kCurveLineWidth;
    graph.autoYGain = true;
    graph.maxXCount = std::int64_t(samples.size());
    for (double sample : samples)
        graph.addValue(sample);
}

QString defaultNote(const PPGResultInfo& result)
{
    return result.loadComment().value_or(QString());
}

} // namespace

// Types 0..5 become 1..6, and every other value, negative ones included, becomes 7: type 2 gives
// 3, and type 6 or -1 gives 7.
std::int32_t waveTypeNumber(std::int32_t type)
{
    return type >= 0 && type <= 5 ? type + 1 : 7;
}

APGReportPrintView::APGReportPrintView(std::shared_ptr<UserInfo> person, std::shared_ptr<PPGResultInfo> result,
                                       const QRectF& frame, std::shared_ptr<const SetInfo> settings)
    : ReportPageFrame(frame, std::move(settings)),
      userInfo(std::move(person)),
      resultInfo(std::move(result)),
      loadComment(defaultNote),
      ptgGraph(std::make_unique<ScrollGraphView>(boxRect(APGReportLayout::ptgGraph))),
      apgGraph(std::make_unique<ScrollGraphView>(boxRect(APGReportLayout::apgGraph))),
      spGraph(std::make_unique<PrintBarGraphView>(boxRect(APGReportLayout::spGraph))),
      rbvGraph(std::make_unique<PrintBarGraphView>(boxRect(APGReportLayout::rbvGraph)))
{
    ptgGraph->graphMode = GRAPH_MODE::Scroll;
    ptgGraph->isOutline = false;
    ptgGraph->lineColor = kBlue;
    apgGraph->graphMode = GRAPH_MODE::Scroll;
    apgGraph->isOutline = false;
    apgGraph->lineColor = kRed;
    setupPrintBarGraph(*spGraph, kSpBarColor, 0, 100, kScoreBarGap);
    setupPrintBarGraph(*rbvGraph, kRbvBarColor, 0, 100, kScoreBarGap);
}

APGReportPrintView::~APGReportPrintView() = default;

void APGReportPrintView::draw(QPainter& painter)
{
    // With any of the three missing, nothing is drawn, not even the background.
    if (!userInfo || !resultInfo || !resultInfo->ppgResult)
        return;
    const PPGResult& result = *resultInfo->ppgResult;
    const bool usable = hasUsableBeats(result);
    drawBackground(painter, localized(QStringLiteral("print_apg")));
    drawReportHeader(painter, *userInfo, *resultInfo);
    if (usable) {
        fillCurves(result);
        const TextStyle value{pageFont(painter, QLatin1String(kApgValueSize))};
        drawCentredText(painter, result::numberText("%.f", result.mhrt), APGReportLayout::meanHeartRate, value);
        drawWaveType(painter, result.type);
        drawCentredText(painter, result::scoreText(result.dSPScore), APGReportLayout::spScore, value);
        spGraph->value = result.dSPScore;
        drawCentredText(painter, result::scoreText(result.dRBVScore), APGReportLayout::rbvScore, value);
        rbvGraph->value = result.dRBVScore;
        drawTypeValues(painter, result.dtype, result.type);
    } else {
        emptyGraphs();
    }
    // Both readers are passed as lambdas, so neither runs unless commentSlotText calls it; a null
    // loadComment reads as an empty note.
    drawCommentSlot(painter,
                    commentSlotText(usable, [&] { return loadComment ? loadComment(*resultInfo) : QString(); },
                                    [&] { return generatedComment(result); }),
                    APGReportLayout::comment, APGReportLayout::notice);
    drawFooter(painter, APGReportLayout::footer);
    drawNotice(painter, APGReportLayout::notice);
    // Painted last, after the texts, with the curves and bar values set above or emptied by
    // emptyGraphs.
    paintGraphs(painter);
}

void APGReportPrintView::fillCurves(const PPGResult& result)
{
    fillCurve(*ptgGraph, result.dPw);
    fillCurve(*apgGraph, result.dAccpw);
    // The middle of the range the automatic gain has just set; no range without samples.
    if (!result.dAccpw.empty()) {
        apgGraph->guideLineY.append((apgGraph->maxYval + apgGraph->minYval) * 0.5);
        apgGraph->guideLineYColor.append(kBlack);
    }
    // Each split point becomes a red vertical line on both graphs; only the first five get the
    // labels a..e, and later points keep the line without a label.
    for (std::size_t i = 0; i < result.npParaX.size(); ++i) {
        for (ScrollGraphView* graph : {ptgGraph.get(), apgGraph.get()}) {
            graph->guideLineX.append(result.npParaX[i]);
            graph->guideLineXColor.append(kRed);
            if (i < kWaveLabels.size()) {
                graph->guideLableX.append(QLatin1String(kWaveLabels[i]));
                graph->guideLableXColor.append(kBlack);
            }
        }
    }
}

// Used when the beats are unusable, so that curves from an earlier draw of this view are not
// printed.
void APGReportPrintView::emptyGraphs()
{
    ptgGraph->clearGraph();
    apgGraph->clearGraph();
    // A value that is not a number draws no bar.
    spGraph->value = std::numeric_limits<double>::quiet_NaN();
    rbvGraph->value = std::numeric_limits<double>::quiet_NaN();
}

void APGReportPrintView::drawWaveType(QPainter& painter, std::int32_t type)
{
    const std::int32_t number = waveTypeNumber(type);
    drawCentredText(painter, localizedFormat(QStringLiteral("IDS_TYPE_DEF"), {number}),
                    APGReportLayout::waveTypeCaption, {pageFont(painter, QLatin1String(kWaveTypeSize))});
    drawImage(painter, QStringLiteral("Print_Wavetype_%1").arg(number), APGReportLayout::waveTypePicture);
}

void APGReportPrintView::drawTypeValues(QPainter& painter, const std::vector<double>& dtype, std::int32_t type)
{
    const QFont font = pageFont(painter, QLatin1String(kTypeValueSize));
    const auto& bounds = APGReportLayout::typeColumnBounds;
    // At most seven columns, one fewer than the eight bounds; column 0 spans 233..364. Extra
    // shares are not drawn, and a type outside 0..6 turns none of them blue.
    for (std::size_t i = 0; i < dtype.size() && i + 1 < bounds.size(); ++i) {
        const PageBox column{bounds[i], bounds[i + 1], APGReportLayout::typeRowTop, APGReportLayout::typeRowBottom};
        drawCentredText(painter, result::numberText("%2.1f%%", dtype[i]), column,
                        {font, std::int64_t(i) == type ? kBlue : kBlack});
    }
}

QString APGReportPrintView::generatedComment(const PPGResult& result) const
{
    // The text depends only on the result's wave type and age.
    return GetApgComment(result.type, result.Age);
}

void APGReportPrintView::paintGraphs(QPainter& painter) const
{
    paintSubview(painter, *ptgGraph, APGReportLayout::ptgGraph);
    paintSubview(painter, *apgGraph, APGReportLayout::apgGraph);
    paintSubview(painter, *spGraph, APGReportLayout::spGraph);
    paintSubview(painter, *rbvGraph, APGReportLayout::rbvGraph);
}

} // namespace tessarin
