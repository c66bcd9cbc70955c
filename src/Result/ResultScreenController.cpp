/*
 * Loads the selected person's result list, fills the result pop-up and shows the chosen result,
 * analysing it on first use. The list and the chosen index live in the shared state: an empty
 * shared list is filled from the person's files and stored back, and each pop-up choice is written
 * back, so the other result screen opens at the same result. A single-shot timer set up in the
 * constructor runs the subclass's resultLoad after the delay, and runPendingLoad runs it at once.
 * Subclasses say which modes they draw, draw them and supply the load step.
 */
#include "ResultScreenController.h"

#include "Console.h"
#include "CustomPopUpButton.h"
#include "DataContainerSingleton.h"
#include "Localize.h"
#include "ProgressAlert.h"
#include "UserInfo.h"

namespace tessarin {

bool isHrvMode(MeasureMode mode)
{
    return mode == MeasureMode::HRVMode_3MIN || mode == MeasureMode::HRVMode_5MIN;
}

bool isHrvResult(const std::shared_ptr<PPGResultInfo>& result)
{
    // A null result gives false before its mode is read.
    return result && isHrvMode(result->measureMode);
}

ResultScreenController::ResultScreenController(const ResultScreenServices& services, QWidget* parent)
    : ResultScreenBase(parent),
      services_(services),
      pAlert(new progress::ProgressAlert(services.sheets, this)),
      resultListPopup(new view::CustomPopUpButton(this))
{
    resultListPopup->setObjectName(QStringLiteral("resultListPopup"));
    // Qt emits activated only for the operator's choice, so the setCurrentIndex calls in this
    // class never come back into clickResultPopup.
    connect(resultListPopup, &QComboBox::activated, this, &ResultScreenController::clickResultPopup);
    loadTimer_.setSingleShot(true);
    loadTimer_.setInterval(loadDelayMilliseconds);
    // resultLoad is pure here, but the timer fires only after construction has ended, when the
    // subclass's override is in place.
    connect(&loadTimer_, &QTimer::timeout, this, [this] { resultLoad(); });
}

ResultScreenController::~ResultScreenController() = default;

void ResultScreenController::runPendingLoad()
{
    // With no load pending nothing runs, so calling this after the timer has fired does not load a
    // second time.
    if (!loadTimer_.isActive())
        return;
    loadTimer_.stop();
    resultLoad();
}

std::shared_ptr<PPGResultInfo> ResultScreenController::shownResult() const
{
    // The index comes unchecked from the shared state; with 3 results, index 3 or -1 gives null
    // rather than reading past the list.
    if (selectedIndex < 0 || selectedIndex >= std::int64_t(results.size()))
        return nullptr;
    return results[std::size_t(selectedIndex)];
}

void ResultScreenController::scheduleLoad()
{
    // One pending load per screen: leaving and coming back within the delay restarts it, so
    // the list is filled once.
    loadTimer_.start();
}

bool ResultScreenController::loadResultList()
{
    DataContainerSingleton& state = services_.state;
    if (!state.selectedUserInfo)
        return false;
    // The same objects are then held by the shared state and this screen. A person without files
    // gives an empty list, which stays empty, so the source is asked again on the next load.
    if (state.selectedResults.empty())
        state.selectedResults = services_.source.loadResultList(*state.selectedUserInfo, QStringLiteral("ptg"));
    results = state.selectedResults;
    // The index is not checked here; shownResult and fillResultPopup each check it against the
    // list.
    selectedIndex = state.selectedResultIndex;
    return true;
}

void ResultScreenController::fillResultPopup()
{
    resultListPopup->clear();
    QStringList titles;
    titles.reserve(qsizetype(results.size()));
    for (const auto& result : results)
        titles.append(result->listTitle());
    resultListPopup->addItemsWithTitles(titles);
    // An index outside the list leaves the pop-up on whatever item it selected by itself.
    if (selectedIndex >= 0 && selectedIndex < std::int64_t(results.size()))
        resultListPopup->setCurrentIndex(int(selectedIndex));
}

void ResultScreenController::showResult()
{
    const std::shared_ptr<UserInfo> person = services_.state.selectedUserInfo;
    const std::shared_ptr<PPGResultInfo> result = shownResult();
    if (!person || !result)
        return;
    pAlert->setInformativeText(result->listTitle());
    // A screen that is not on show (left before its load ran) works without the sheet, which
    // would otherwise cover the screen that is.
    QWidget* sheetWindow = isVisible() ? window() : nullptr;
    // The lambda runs while the sheet is up; an analysis is only asked for when the result has
    // none yet. An unreadable file leaves it empty, so the next show asks again.
    pAlert->runWhileShown(sheetWindow, [&] {
        if (!result->ppgResult)
            result->ppgResult = services_.source.analyzeMeasurement(*person, result->filename, result->measureMode);
    });
    if (result->ppgResult)
        showAnalysed(*result);
    else
        showNoAnalysis();
}

std::shared_ptr<PPGResultInfo> ResultScreenController::resultToPrint()
{
    const std::shared_ptr<UserInfo>& person = services_.state.selectedUserInfo;
    std::shared_ptr<PPGResultInfo> result = shownResult();
    if (!person || !result)
        return nullptr;
    // The same first-use analysis as showResult, but without the waiting sheet.
    if (!result->ppgResult)
        result->ppgResult = services_.source.analyzeMeasurement(*person, result->filename, result->measureMode);
    return result;
}

void ResultScreenController::clickResultPopup(int index)
{
    // Refused when the subclass keeps the screen or the index is outside the list.
    if (!mayLeaveShownResult() || index < 0 || index >= int(results.size())) {
        // The pop-up keeps naming the result that is still shown.
        if (shownResult())
            resultListPopup->setCurrentIndex(int(selectedIndex));
        return;
    }
    // Written to both places, so a switch to the other tab below finds this index in the shared
    // state.
    selectedIndex = index;
    services_.state.selectedResultIndex = index;
    const std::shared_ptr<PPGResultInfo>& chosen = results[std::size_t(index)];
    consoleLine(chosen->listTitle().toStdString());
    // A result of the other kind is not drawn here; the other screen shows it from the shared
    // index.
    if (isOwnKind(chosen->measureMode))
        showResult();
    else
        selectTab(otherResultTab());
}

void ResultScreenController::selectTab(const QString& identifier)
{
    if (services_.selectTab)
        services_.selectTab(identifier);
    else
        ScreenController::selectTab(identifier);
}

void ResultScreenController::showSelectedPerson()
{
    // Needs buildHeader to have run, since it dereferences both labels.
    showPersonInHeader(*lbName, *lbGender, services_.state.selectedUserInfo.get());
}

} // namespace tessarin
