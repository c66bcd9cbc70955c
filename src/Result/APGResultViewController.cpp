/*
 * Drives the APG result screen. willAppear resets the screen, shows the selected person and
 * schedules a load, and resultLoad refreshes the wave-type words, loads the result list and shows
 * one result. showAnalysed fills the two wave graphs, the type table, the wave-type picture, the
 * SP and RBV bars and the note area, or clears them and shows a notice when the result has no
 * usable beats. commentBack and noteOwner_ hold the note as loaded and the result it belongs to.
 * Every button first passes through confirmSaveComment and stops only when saving fails.
 */
#include "APGResultViewController.h"

#include "APGReportPrintView.h"
#include "BarGraphView.h"
#include "CommentKeys.h"
#include "CustomPopUpButton.h"
#include "DataContainerSingleton.h"
#include "Localize.h"
#include "PictureView.h"
#include "QvHoverNSButton.h"
#include "ReportPrintJob.h"
#include "ResultBars.h"
#include "TabIdentifiers.h"
#include "ResultValueRules.h"
#include "ScrollGraphView.h"
#include "UserInfo.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <cmath>

namespace tessarin {
namespace {

// kBlack is every label's resting colour, and kBlue marks the row of the measured type. kRed
// colours the APG wave and every guide line.
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
// The platform's orange, (1, 0.5, 0).
const QColor kSpColor = QColor::fromRgbF(1.0f, 0.5f, 0.0f);
// Fill of the RBV bar, as kSpColor fills the SP bar.
const QColor kRbvColor(255, 100, 255);

// Shown as it stands, not through the string tables.
constexpr char kSavePrompt[] = "Do you want to save the result comment?";
// Labels for the first five guide lines; any further guide lines are drawn without a label.
constexpr std::array<const char*, 5> kWaveLabels{"a", "b", "c", "d", "e"};
// One word per table row; the last two rows share the same word.
constexpr std::array<const char*, APGResultViewController::typeRows> kTypeWordKeys{
    "IDS_TYPE_A_STR", "IDS_TYPE_B_STR", "IDS_TYPE_C_STR", "IDS_TYPE_D_STR",
    "IDS_TYPE_E_STR", "IDS_TYPE_FG_STR", "IDS_TYPE_FG_STR"};

// Rows and the wave-type caption are numbered from 1, so type 0 reads as type 1.
QString typeCaptionText(std::int64_t number)
{
    return localizedFormat(QStringLiteral("IDS_TYPE_DEF"), {number});
}

} // namespace

// buildLayout must run before the graph settings below, since it creates the graphs.
APGResultViewController::APGResultViewController(const ResultScreenServices& services, QWidget* parent)
    : ResultScreenController(services, parent)
{
    // Before the view is built the words are the system's own, replaced at every load.
    strComment = {QStringLiteral("매우 좋음"), QStringLiteral("좋음"), QStringLiteral("노화 시작"),
                  QStringLiteral("주의"), QStringLiteral("나쁨"), QStringLiteral("매우 나쁨"),
                  QStringLiteral("매우 나쁨")};
    buildLayout();

    ptgGraph->graphMode = GRAPH_MODE::Scroll;
    ptgGraph->isOutline = false;
    ptgGraph->lineColor = kBlue;
    apgGraph->graphMode = GRAPH_MODE::Scroll;
    apgGraph->isOutline = false;
    apgGraph->lineColor = kRed;
    setupBarGraph(*spGraph, kSpColor, 0, 100);
    setupBarGraph(*rbvGraph, kRbvColor, 0, 100);

    connect(btnMain, &view::QvHoverNSButton::clicked, this, &APGResultViewController::clickMain);
    connect(btnNext, &view::QvHoverNSButton::clicked, this, &APGResultViewController::clickNext);
    connect(btnBack, &view::QvHoverNSButton::clicked, this, &APGResultViewController::clickBack);
    connect(btnPrint, &view::QvHoverNSButton::clicked, this, &APGResultViewController::clickPrint);
    // The screen starts empty until a result is loaded.
    clearResult();
}

// Finds one of the four navigation buttons by object name. An unknown name gives btnMain.
view::QvHoverNSButton& APGResultViewController::button(const QString& objectName) const
{
    for (view::QvHoverNSButton* button : {btnMain, btnNext, btnBack, btnPrint})
        if (button->objectName() == objectName)
            return *button;
    return *btnMain;
}

// The screen is cleared before the deferred load, so the last person's result is never shown under
// the newly selected one.
void APGResultViewController::willAppear()
{
    setBackgroundImage(localized(QStringLiteral("report_apg")));
    applyNavigationImages();
    refreshCaptions();
    clearResult();
    showSelectedPerson();
    scheduleLoad();
}

bool APGResultViewController::isInputMode() const
{
    // Without a setInfo the screen is not in input mode, and the note is the automatic comment.
    return services_.state.setInfo && services_.state.setInfo->commentMode == CommentMode::INPUTMODE;
}

// Also clears the person and the result list, which clearShownResult keeps.
void APGResultViewController::clearResult()
{
    lbName->clear();
    lbGender->clear();
    clearShownResult();
    resultListPopup->clear();
}

void APGResultViewController::clearShownResult()
{
    // Every label is reset to black, since showWaveType turns one row blue.
    for (int row = 0; row < typeRows; ++row)
        for (QLabel* label : {lbTypeArray[std::size_t(row)], lbTypeCommentArray[std::size_t(row)],
                              lbTypeValueArray[std::size_t(row)]}) {
            label->clear();
            setLabelColor(*label, kBlack);
        }
    lbTypeValue->clear();
    lbSPValue->clear();
    lbRBVValue->clear();
    lbSPLevel->clear();
    lbRBVLevel->clear();
    lbNoBeats->hide();
    imgType->hide();
    tvComment->clear();
    commentBack.clear();
    // With no owner and no saved copy, confirmSaveComment lets the operator leave without asking.
    noteOwner_.reset();
    // Text typed where no result's note is shown would be dropped unasked: nothing to type into.
    tvComment->setReadOnly(true);
    ptgGraph->clearGraph();
    apgGraph->clearGraph();
    spGraph->value = 0;
    rbvGraph->value = 0;
    spGraph->update();
    rbvGraph->update();
}

// With no selected person nothing happens and the screen stays cleared.
void APGResultViewController::resultLoad()
{
    const auto& person = services_.state.selectedUserInfo;
    if (!person)
        return;
    showSelectedPerson();
    // The type words are rebuilt from the string tables at each load, so a language change reaches
    // the table.
    strComment.clear();
    for (const char* key : kTypeWordKeys)
        strComment.append(localized(QString::fromLatin1(key)));
    // When no list loads, only the person is shown.
    if (!loadResultList())
        return;
    fillResultPopup();
    showResult();
}

bool APGResultViewController::isOwnKind(MeasureMode mode) const
{
    return mode == MeasureMode::APGMode;
}

QString APGResultViewController::otherResultTab() const
{
    return QString::fromLatin1(tabs::kHrvResultTab);
}

bool APGResultViewController::mayLeaveShownResult()
{
    // False only when saving the changed note failed.
    return confirmSaveComment(tvComment->toPlainText());
}

// Without usable beats, the notice is put on the pulse-wave graph only in input mode, where the
// text area holds the note. Otherwise showCommentArea puts the notice in the text area instead.
void APGResultViewController::showAnalysed(PPGResultInfo& result)
{
    const PPGResult& analysis = *result.ppgResult;
    if (!hasUsableBeats(analysis)) {
        // Nothing of it reads like a person's result; the note still belongs to the result.
        clearShownResult();
        lbNoBeats->setText(noUsableBeatsNotice());
        lbNoBeats->setVisible(isInputMode());
        showCommentArea(result);
        return;
    }
    drawWaveGraphs(analysis);
    showTypeValues(analysis.dtype);
    showWaveType(analysis.type);
    showSPValue(analysis.dSPScore);
    showRBVValue(analysis.dRBVScore);
    showCommentArea(result);
}

void APGResultViewController::showNoAnalysis()
{
    // The previous result's drawing, and its note, must not stay under this result's title.
    clearShownResult();
}

void APGResultViewController::drawWaveGraphs(const PPGResult& result)
{
    // maxXCount is set to the number of samples so each wave fills its graph's width.
    ptgGraph->autoYGain = true;
    ptgGraph->maxXCount = std::int64_t(result.dPw.size());
    apgGraph->autoYGain = true;
    apgGraph->maxXCount = std::int64_t(result.dAccpw.size());
    ptgGraph->clearGraph();
    apgGraph->clearGraph();
    for (double value : result.dPw)
        ptgGraph->addValue(value);
    for (double value : result.dAccpw)
        apgGraph->addValue(value);
    // Each position in npParaX draws a red guide line on both graphs at once.
    for (std::size_t i = 0; i < result.npParaX.size(); ++i) {
        for (ScrollGraphView* graph : {ptgGraph, apgGraph}) {
            graph->guideLineX.append(result.npParaX[i]);
            graph->guideLineXColor.append(kRed);
            if (i < kWaveLabels.size()) {
                graph->guideLableX.append(QString::fromLatin1(kWaveLabels[i]));
                graph->guideLableXColor.append(kBlack);
            }
        }
    }
    // The midline is read from the APG graph's maxYval and minYval after its values are added.
    apgGraph->guideLineY.append((apgGraph->maxYval + apgGraph->minYval) * 0.5);
    apgGraph->guideLineYColor.append(kBlack);
    ptgGraph->update();
    apgGraph->update();
}

void APGResultViewController::showTypeValues(const std::vector<double>& dtype)
{
    for (int row = 0; row < typeRows; ++row) {
        const auto i = std::size_t(row);
        lbTypeArray[i]->setText(typeCaptionText(row + 1));
        lbTypeCommentArray[i]->setText(row < strComment.size() ? strComment.at(row) : QString());
        // A dtype shorter than the table leaves the share empty. 23.456 shows as "23.5%".
        lbTypeValueArray[i]->setText(i < dtype.size() ? result::numberText("%2.1f%%", dtype[i]) : QString());
        for (QLabel* label : {lbTypeArray[i], lbTypeCommentArray[i], lbTypeValueArray[i]})
            setLabelColor(*label, kBlack);
    }
}

void APGResultViewController::showWaveType(std::int32_t type)
{
    // Types 0 to 5 show Wavetype_1 to Wavetype_6, and any other type shows Wavetype_7 and caption
    // 7. Type 2, for example, shows Wavetype_3, turns row 2 blue and captions type 3; type -1
    // highlights no row.
    const std::int64_t number = type >= 0 && type <= 5 ? type + 1 : 7;
    imgType->setImageName(QStringLiteral("Wavetype_%1").arg(number));
    if (type >= 0 && type < typeRows) {
        const auto i = std::size_t(type);
        for (QLabel* label : {lbTypeArray[i], lbTypeCommentArray[i], lbTypeValueArray[i]})
            setLabelColor(*label, kBlue);
    }
    imgType->show();
    lbTypeValue->setText(typeCaptionText(number));
}

void APGResultViewController::showSPValue(double value)
{
    showScoreBar(value, *lbSPValue, *lbSPLevel, *spGraph);
}

void APGResultViewController::showRBVValue(double value)
{
    showScoreBar(value, *lbRBVValue, *lbRBVLevel, *rbvGraph);
}

void APGResultViewController::showScoreBar(double value, QLabel& label, QLabel& level, BarGraphView& bar)
{
    label.setText(result::scoreText(value));
    // A non-finite score shows no level; the bar still takes the value as given.
    level.setText(std::isfinite(value) ? localized(result::apgScoreLevel(value)) : QString());
    bar.value = value;
    bar.update();
}

void APGResultViewController::showCommentArea(PPGResultInfo& result)
{
    // In input mode the saved note is shown, editable only when shownResult names its result.
    if (isInputMode()) {
        tvComment->setPlainText(services_.notes.loadComment(result));
        // The note as the text area holds it: it writes line ends, no-break spaces and line
        // separators of a note written elsewhere as plain ones, which is no edit.
        commentBack = tvComment->toPlainText();
        // With no result shown the note stays read-only, so nothing typed can be lost.
        noteOwner_ = shownResult();
        tvComment->setReadOnly(!noteOwner_);
        return;
    }
    noteOwner_.reset();
    tvComment->setReadOnly(true);
    // Outside input mode the text area shows an automatic comment, or the notice when there are no
    // usable beats.
    tvComment->setPlainText(hasUsableBeats(*result.ppgResult) ? automaticComment(result) : noUsableBeatsNotice());
}

QString APGResultViewController::automaticComment(const PPGResultInfo& result)
{
    const PPGResult& r = *result.ppgResult;
    ResultComments& comments = services_.comments;
    QString text;
    // A result measured in another mode gets its HRV comments first, each followed by a blank
    // line; an APG result gets the APG comment alone.
    if (result.measureMode != MeasureMode::APGMode) {
        for (const QString& part : {comments.meanHrtComment(r.hrtState), comments.tpComment(r.tpState),
                                    comments.lfComment(r.lfState), comments.ratioComment(r.RatioScore),
                                    comments.hrvComment(r.artifact, r.sdnnState, r.psiState, r.msiState, r.minHrt)})
            text += part + QStringLiteral("\n\n");
    }
    return text + comments.apgComment(r.type, r.Age);
}

bool APGResultViewController::confirmSaveComment(const QString& text)
{
    // True means the caller may go on: not in input mode, no owner, no change, or the operator
    // chose not to save.
    if (!isInputMode() || !noteOwner_ || text == commentBack)
        return true;
    if (!services_.questions.confirm(QString::fromLatin1(kSavePrompt)))
        return true;
    QString error;
    if (services_.notes.saveComment(*noteOwner_, text, error))
        return true;
    // Only a failed save returns false, after the error is shown, so the screen stays with the
    // unsaved note.
    services_.questions.tell(localized(QStringLiteral("IDS_RESULT_NOTE_SAVE_FAIL")), error);
    return false;
}

void APGResultViewController::clickMain()
{
    if (confirmSaveComment(tvComment->toPlainText()))
        selectTab(QString::fromLatin1(tabs::kMainTab));
}

// In APG mode with an HRV result shown, Next goes to the HRV result; otherwise it goes to the APG
// history.
void APGResultViewController::clickNext()
{
    if (!confirmSaveComment(tvComment->toPlainText()))
        return;
    const bool apgMode = services_.state.masureMode == MeasureMode::APGMode;
    selectTab(QString::fromLatin1(apgMode && isHrvResult(shownResult()) ? tabs::kHrvResultTab
                                                                        : tabs::kApgHistoryTab));
}

// In an HRV mode with an HRV result shown, Back returns to the HRV result; otherwise it goes to
// the person's info.
void APGResultViewController::clickBack()
{
    if (!confirmSaveComment(tvComment->toPlainText()))
        return;
    const bool hrvMode = isHrvMode(services_.state.masureMode);
    selectTab(QString::fromLatin1(hrvMode && isHrvResult(shownResult()) ? tabs::kHrvResultTab
                                                                        : tabs::kUserInfoTab));
}

// The note is saved first, so the page prints what the operator just kept.
void APGResultViewController::clickPrint()
{
    if (!confirmSaveComment(tvComment->toPlainText()))
        return;
    const std::shared_ptr<PPGResultInfo> result = resultToPrint();
    if (!result)
        return;
    APGReportPrintView page(services_.state.selectedUserInfo, result, ReportPageFrame::printFrame(),
                            services_.state.setInfo);
    // The note as the screen's note store has it: saved just now when the operator said so.
    page.loadComment = [this](const PPGResultInfo& shown) { return services_.notes.loadComment(shown); };
    services_.printer.print(page, window());
}

} // namespace tessarin
