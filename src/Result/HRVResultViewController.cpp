/*
 * Fills the HRV result screen from the result the base class picks. resultLoad reads the selected
 * person, builds the reference range, loads and lists the results and shows the chosen one, which
 * reaches showAnalysed or showNoAnalysis. showAnalysed either clears the values and shows the
 * no-beats notice, or fills the numbers, heart-rate graph, reference guides, bars and state texts
 * in turn. verticalBars_ and horizontalBars_ gather the bar members after layout so that clearing,
 * guides and values loop over them by index. refRange is shared by the guides and by printing, and
 * printing stops without it.
 */
#include "HRVResultViewController.h"

#include "BarGraphView.h"
#include "CommentKeys.h"
#include "Console.h"
#include "CustomPopUpButton.h"
#include "HRVReportPrintView.h"
#include "DataContainerSingleton.h"
#include "Localize.h"
#include "QvHoverNSButton.h"
#include "Refver21.h"
#include "ReportPrintJob.h"
#include "ResultDump.h"
#include "ResultBars.h"
#include "TabIdentifiers.h"
#include "ResultValueRules.h"
#include "ScrollGraphView.h"
#include "UserInfo.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace tessarin {
namespace {

const QColor kAmber(255, 193, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kSnsColor(202, 92, 100);
const QColor kPnsColor(47, 155, 223);
// The platform's orange, (1, 0.5, 0).
const QColor kOrange = QColor::fromRgbF(1.0f, 0.5f, 0.0f);
const QColor kPink(255, 100, 255);

// The four power bars run from 0 to 12 on the natural-log scale, so a power of e^12, about 162755
// ms^2, fills a bar; the SNS and PNS bars run from 0 to 100.
constexpr double kPowerBarTop = 12;   // ln ms^2
// The heart-rate graph uses this fixed 40..140 bpm range, because drawHeartRateGraph turns
// automatic gain off.
constexpr double kGraphTopRate = 140;
constexpr double kGraphBottomRate = 40;

double naturalLog(double power)
{
    // std::log(0) gives minus infinity and a negative power gives NaN; the value reaches the bar
    // as it is.
    return std::log(power);
}

} // namespace

HRVResultViewController::HRVResultViewController(const ResultScreenServices& services, QWidget* parent)
    : ResultScreenController(services, parent)
{
    // buildLayout creates hrvGraph and every bar view, which the next lines, setUpBars and
    // clearResult dereference.
    buildLayout();
    hrvGraph->graphMode = GRAPH_MODE::Scroll;
    hrvGraph->isOutline = false;
    hrvGraph->lineColor = kGreen;
    // setUpBars fills verticalBars_ and horizontalBars_, which start as null pointers; clearResult
    // below loops over them, so this call must come first.
    setUpBars();
    connect(btnMain, &view::QvHoverNSButton::clicked, this, &HRVResultViewController::clickMain);
    connect(btnNext, &view::QvHoverNSButton::clicked, this, &HRVResultViewController::clickNext);
    connect(btnBack, &view::QvHoverNSButton::clicked, this, &HRVResultViewController::clickBack);
    connect(btnPrint, &view::QvHoverNSButton::clicked, this, &HRVResultViewController::clickPrint);
    clearResult();
}

void HRVResultViewController::setUpBars()
{
    // This order is the index order of spectralBar and scoreBar and the order that showBars,
    // showReferenceGuides and showStates rely on.
    verticalBars_ = {tpGraph, vlfGraph, lfGraph, hfGraph, snsGraph, pnsGraph};
    horizontalBars_ = {tpScoreGraph, lfScoreGraph, hrScoreGraph, rationGraph, psiGraph, msiGraph, sdnnGraph};
    for (BarGraphView* bar : {tpGraph, vlfGraph, lfGraph, hfGraph})
        setupVerticalBarGraph(*bar, kAmber, 0, kPowerBarTop);
    setupVerticalBarGraph(*snsGraph, kSnsColor, 0, 100);
    setupVerticalBarGraph(*pnsGraph, kPnsColor, 0, 100);
    for (BarGraphView* bar : {tpScoreGraph, psiGraph})
        setupBarGraph(*bar, kOrange, 0, 100);
    for (BarGraphView* bar : {lfScoreGraph, rationGraph, msiGraph})
        setupBarGraph(*bar, kGreen, 0, 100);
    for (BarGraphView* bar : {hrScoreGraph, sdnnGraph})
        setupBarGraph(*bar, kPink, 0, 100);
}

void HRVResultViewController::willAppear()
{
    setBackgroundImage(localized(QStringLiteral("report_hrv")));
    applyNavigationImages();
    refreshCaptions();
    // Clears before showing the person and scheduling the load, so the previous person's values do
    // not show while the load waits.
    clearResult();
    showSelectedPerson();
    scheduleLoad();
}

void HRVResultViewController::clearResult()
{
    lbName->clear();
    lbGender->clear();
    clearShownResult();
    // Unlike clearShownResult, this also empties the name, the gender and the result list.
    resultListPopup->clear();
}

void HRVResultViewController::clearShownResult()
{
    for (QLabel* label : {lbHRT, lbMaxHRT, lbMinHRT, lbArtifact, lbStressScore})
        label->clear();
    for (QLabel* label : scoreStates_)
        label->clear();
    lbNoBeats->hide();
    for (BarGraphView* bar : verticalBars_) {
        bar->value = 0;
        // The guides stay off until showReferenceGuides turns them on, which happens only when a
        // reference range exists.
        bar->shouldGuidLine = false;
        bar->update();
    }
    for (BarGraphView* bar : horizontalBars_) {
        bar->value = 0;
        bar->update();
    }
    hrvGraph->clearGraph();
}

void HRVResultViewController::resultLoad()
{
    const auto& person = services_.state.selectedUserInfo;
    // With no selected person the screen stays as willAppear cleared it, and refRange keeps the
    // value of an earlier load.
    if (!person)
        return;
    showSelectedPerson();
    loadReferenceRange();
    // When loadResultList returns false, the popup stays empty and no result is shown.
    if (!loadResultList())
        return;
    fillResultPopup();
    showResult();
}

void HRVResultViewController::loadReferenceRange()
{
    const UserInfo& person = *services_.state.selectedUserInfo;
    // Without settings the ASIA population is used.
    const RaceType race = services_.state.setInfo ? services_.state.setInfo->selectedRace : RaceType::ASIA;
    engine::Refver21 reference;
    reference.setM_nRefType(std::int32_t(rawValue(race)));
    reference.SetReference();
    // The age goes through referenceAge before the lookup; gender is passed as its raw value.
    refRange = reference.GetRefRange(referenceAge(person.age()), std::int32_t(rawValue(person.genderType)));
}

bool HRVResultViewController::isOwnKind(MeasureMode mode) const
{
    return isHrvMode(mode);
}

QString HRVResultViewController::otherResultTab() const
{
    return QString::fromLatin1(tabs::kApgResultTab);
}

void HRVResultViewController::showAnalysed(PPGResultInfo& result)
{
    const PPGResult& analysis = *result.ppgResult;
    // Clearing first keeps no value of an earlier result under this one's title before the notice
    // shows.
    if (!hasUsableBeats(analysis)) {
        clearShownResult();
        lbNoBeats->setText(noUsableBeatsNotice());
        lbNoBeats->show();
        return;
    }
    // Hides a notice left over from an earlier result without usable beats.
    lbNoBeats->hide();
    showNumbers(analysis);
    drawHeartRateGraph(analysis);
    showReferenceGuides();
    showBars(analysis);
    showStates(analysis);
}

void HRVResultViewController::showNoAnalysis()
{
    // The previous result's values must not stay under this result's title.
    clearShownResult();
}

void HRVResultViewController::showNumbers(const PPGResult& result)
{
    lbHRT->setText(result::heartRateText(result.mhrt));
    lbMaxHRT->setText(result::heartRateText(result.maxHrt));
    lbMinHRT->setText(result::heartRateText(result.minHrt));
    lbArtifact->setText(result::countText(result.artifact));
    // -1: the analysis found no beats to judge.
    lbStressScore->setText(result.stressScore == -1.0 ? QString() : result::numberText("%02.f", result.stressScore));
}

void HRVResultViewController::drawHeartRateGraph(const PPGResult& result)
{
    hrvGraph->clearGraph();
    hrvGraph->autoYGain = false;
    hrvGraph->maxYval = kGraphTopRate;
    hrvGraph->minYval = kGraphBottomRate;
    // One point per interval, and at least 1 so an empty interval list still gives a positive x
    // count.
    hrvGraph->maxXCount = std::max<std::int64_t>(1, std::int64_t(result.nInterval.size()));
    const HeartRateSeries series = heartRateSeries(result.nInterval, result.mhrt);
    for (double rate : series.rates)
        hrvGraph->addValue(rate);
    if (!series.rates.empty()) {
        // The band is mean plus and minus one deviation: with mhrt 72 and deviation 5 the lines
        // sit at 77 (red), 72 (amber) and 67 (red).
        hrvGraph->guideLineY = {result.mhrt + series.deviation, result.mhrt, result.mhrt - series.deviation};
        hrvGraph->guideLineYColor = {kRed, kAmber, kRed};
    }
    hrvGraph->update();
}

void HRVResultViewController::showReferenceGuides()
{
    // Without a range the guides stay off, as clearShownResult left them.
    if (!refRange)
        return;
    // guides[i] holds the upper and lower guide of bar i, in verticalBars_ order.
    const auto guides = referenceGuides(*refRange);
    for (std::size_t i = 0; i < verticalBars_.size(); ++i) {
        BarGraphView& bar = *verticalBars_[i];
        bar.shouldGuidLine = true;
        bar.guideLineWidth = 1.5;
        bar.guideLineColor = Qt::black;
        bar.maxGuideLine = guides[i].first;
        bar.minGuideLine = guides[i].second;
    }
}

void HRVResultViewController::showBars(const PPGResult& result)
{
    // The four powers are shown as logarithms; the normalised LF and HF go unchanged onto the
    // 0..100 SNS and PNS bars.
    const std::array<double, verticalBarCount> spectral{naturalLog(result.tp), naturalLog(result.vlf),
                                                        naturalLog(result.lf), naturalLog(result.hf),
                                                        result.LFNorm,         result.HFNorm};
    for (std::size_t i = 0; i < verticalBars_.size(); ++i) {
        verticalBars_[i]->value = spectral[i];
        verticalBars_[i]->update();
    }
    tpScoreGraph->value = result.TPScore;
    lfScoreGraph->value = result.LFScore;
    hrScoreGraph->value = result.HFScore;
    // PSI, MSI and SDNN pass through indexBarScale, while the TP, LF and HF scores are used
    // directly.
    psiGraph->value = result::indexBarScale(result.psiScore);
    msiGraph->value = result::indexBarScale(result.msiScore);
    sdnnGraph->value = result::indexBarScale(result.sdnnScore);
    for (BarGraphView* bar : horizontalBars_)
        bar->update();
    // The balance bar is set last, with its own value and update, because its position depends on
    // the bar's current width.
    setBalanceBar(result.RatioScore);
}

void HRVResultViewController::setBalanceBar(double ratioScore)
{
    rationGraph->value = result::balanceBandPosition(ratioScore, rationGraph->width());
    rationGraph->update();
}

void HRVResultViewController::showStates(const PPGResult& result)
{
    // TP, LF and HF look up their state in the spectral texts and PSI, MSI and SDNN in the index
    // texts; the balance text comes from RatioScore itself.
    const QStringList spectral = result::spectralStateTexts();
    const QStringList index = result::indexStateTexts();
    const std::array<QString, horizontalBarCount> states{
        result::stateText(spectral, result.tpState), result::stateText(spectral, result.lfState),
        result::stateText(spectral, result.hfState), result::balanceText(result.RatioScore),
        result::stateText(index, result.psiState),   result::stateText(index, result.msiState),
        result::stateText(index, result.sdnnState)};
    for (std::size_t i = 0; i < scoreStates_.size(); ++i)
        scoreStates_[i]->setText(states[i]);
}

void HRVResultViewController::clickMain()
{
    selectTab(QString::fromLatin1(tabs::kMainTab));
}

void HRVResultViewController::clickNext()
{
    // On to the APG result only in an HRV mode with an HRV result shown; otherwise on to the APG
    // history.
    const bool hrvMode = isHrvMode(services_.state.masureMode);
    selectTab(QString::fromLatin1(hrvMode && isHrvResult(shownResult()) ? tabs::kApgResultTab
                                                                       : tabs::kApgHistoryTab));
}

void HRVResultViewController::clickBack()
{
    // In APG mode back leads to the APG result screen; in any other mode it leads to the user-info
    // screen.
    const bool apgMode = services_.state.masureMode == MeasureMode::APGMode;
    selectTab(QString::fromLatin1(apgMode ? tabs::kApgResultTab : tabs::kUserInfoTab));
}

void HRVResultViewController::clickPrint()
{
    // Nothing to print when no result can be given.
    const std::shared_ptr<PPGResultInfo> result = resultToPrint();
    if (!result)
        return;
    // The dump is written before the range check, so a result that is not printed still reaches
    // the console.
    for (const std::string& line : resultDumpLines(*result))
        consoleLine(line);
    // No reference range before the first load with a person: a report without its ranges
    // is not printed.
    if (!refRange)
        return;
    HRVReportPrintView page(services_.state.selectedUserInfo, result, refRange, ReportPageFrame::printFrame(),
                            services_.state.setInfo);
    // The page is local to this call, so the lambda's use of this ends when printing returns.
    page.loadComment = [this](const PPGResultInfo& shown) { return services_.notes.loadComment(shown); };
    services_.printer.print(page, window());
}

} // namespace tessarin
