#pragma once
// What the two result screens share: the selected person's result list (filled from the
// person's files when the shared list is empty, and stored back), the load half a second
// after the screen appears, the result pop-up, the analysis on first use under a waiting
// sheet, and the pop-up's moves between results and between the two screens.
//
// Results are shared objects: the shared list, this screen's `results` and the print
// actions hold the same PPGResultInfo, so each measurement is analysed at most once while
// its list lives.
#include "PPGResultInfo.h"
#include "ResultServices.h"
#include "ResultScreenLayout.h"

#include <QTimer>

#include <cstdint>
#include <memory>

namespace tessarin {

namespace progress {
class ProgressAlert;
}
namespace view {
class CustomPopUpButton;
class QvHoverNSButton;
}

class ResultScreenController : public ResultScreenBase {
    Q_OBJECT

public:
    static constexpr int loadDelayMilliseconds = 500;

    ResultScreenController(const ResultScreenServices& services, QWidget* parent = nullptr);
    ~ResultScreenController() override;

    const PPGResultList& shownResults() const { return results; }
    std::int64_t shownIndex() const { return selectedIndex; }
    view::CustomPopUpButton& resultPopup() const { return *resultListPopup; }
    progress::ProgressAlert& progressAlert() const { return *pAlert; }
    // The delayed load, for tests that do not want to wait for it.
    void runPendingLoad();
    bool loadPending() const { return loadTimer_.isActive(); }

    // The shown result, or none.
    std::shared_ptr<PPGResultInfo> shownResult() const;

    // The pop-up's action: moves to the result at `index` (nothing outside the list).
    void clickResultPopup(int index);

protected:
    // Clears the screen and schedules the load; a second schedule replaces the first.
    void scheduleLoad();
    // The list steps: false without a person. Sets `results` and `selectedIndex`.
    bool loadResultList();
    // Empties the pop-up, then one item per result, and selects the shown one.
    void fillResultPopup();
    // Shows results[selectedIndex] under the sheet, analysing it on first use.
    void showResult();
    // True when the result is shown by this screen rather than by the other result screen.
    virtual bool isOwnKind(MeasureMode mode) const = 0;
    virtual QString otherResultTab() const = 0;
    // Asked before the pop-up moves; false keeps the screen as it is.
    virtual bool mayLeaveShownResult() { return true; }
    // Draws an analysed result.
    virtual void showAnalysed(PPGResultInfo& result) = 0;
    // Takes the drawing of the previous result away: the shown result has no analysis.
    virtual void showNoAnalysis() = 0;
    // The load method the delayed call runs.
    virtual void resultLoad() = 0;

    // The first steps of a print: the selected person and the shown result (none when the
    // index is outside the list), the result analysed at once when it has no analysis yet,
    // without the sheet, and kept for the screens and pages that follow. Null: print nothing.
    std::shared_ptr<PPGResultInfo> resultToPrint();

    // Through the services' switch when they have one, else through the tab controller.
    void selectTab(const QString& identifier);
    // The selected person's name and gender in the header; with nobody selected it stays
    // empty. Run as the screen appears too, so that its first frame shows the person just
    // selected, never the header of the last visit or an empty one.
    void showSelectedPerson();

    // The parts both screens lay out alike: the title with the person's name and gender and
    // the result pop-up on top, the back, main, print and next buttons below, and the
    // images of those buttons, looked up again each time the screen appears.
    void buildHeader(const QString& titleKey);
    void buildNavigationButtons();
    void applyNavigationImages();

    const ResultScreenServices services_;
    PPGResultList results;
    std::int64_t selectedIndex = 0;
    progress::ProgressAlert* pAlert;
    view::CustomPopUpButton* resultListPopup;
    QLabel* lbName = nullptr;
    QLabel* lbGender = nullptr;
    view::QvHoverNSButton* btnMain = nullptr;
    view::QvHoverNSButton* btnNext = nullptr;
    view::QvHoverNSButton* btnBack = nullptr;
    view::QvHoverNSButton* btnPrint = nullptr;

private:
    QTimer loadTimer_;
};

// True for the two HRV modes.
bool isHrvMode(MeasureMode mode);
// The shown result is HRV; a missing result is not.
bool isHrvResult(const std::shared_ptr<PPGResultInfo>& result);

} // namespace tessarin
