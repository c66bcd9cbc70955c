#pragma once
// The HRV result screen ("hrvResultTab"): mean, maximum and minimum heart rate, ectopic
// beats and stress score; the heart rate per beat with its mean and a one-deviation band;
// the natural logarithms of the four spectral powers and the normalised LF and HF powers as
// bars with the person's reference range on them; and the TP, LF and HF scores, the
// autonomic balance and the PSI, MSI and SDNN index scores as horizontal bars with their
// state texts.
//
// The reference range comes from fresh reference tables at every load, for the person's
// age (limited to the ages the tables hold), gender and the chosen population.
//
// A result without usable beats (hasUsableBeats) is shown as no result: every number, bar,
// guide and state text stays empty, and the notice that no usable beat was found stands
// where the heart-rate graph would be.
#include "HrvDisplay.h"
#include "RefRecords.h"
#include "ResultScreenController.h"

#include <array>
#include <optional>
#include <utility>

class QLabel;

namespace tessarin {

class BarGraphView;
class ScrollGraphView;
struct PPGResult;

namespace view {
class QvHoverNSButton;
}

class HRVResultViewController final : public ResultScreenController {
    Q_OBJECT

public:
    explicit HRVResultViewController(const ResultScreenServices& services, QWidget* parent = nullptr);

    void willAppear() override;

    void clickMain();
    void clickNext();
    void clickBack();
    // Prints the HRV report of the shown result with the reference range of the last load,
    // analysing the result first when it has no analysis yet; writes the result to the
    // console first.
    void clickPrint();

    // Places the balance value on the balance bar, in percent of the bar's width.
    void setBalanceBar(double ratioScore);

    // The reference range of the last load with a person.
    const std::optional<engine::_REFRANGE>& referenceRange() const { return refRange; }

    // What the screen shows, for tests and screenshots.
    QLabel& nameLabel() const { return *lbName; }
    QLabel& genderLabel() const { return *lbGender; }
    QLabel& meanHeartRate() const { return *lbHRT; }
    QLabel& maxHeartRate() const { return *lbMaxHRT; }
    QLabel& minHeartRate() const { return *lbMinHRT; }
    QLabel& artifactCount() const { return *lbArtifact; }
    QLabel& stressScore() const { return *lbStressScore; }
    ScrollGraphView& heartRateGraph() const { return *hrvGraph; }
    // tp, vlf, lf, hf, sns, pns.
    BarGraphView& spectralBar(int index) const { return *verticalBars_[std::size_t(index)]; }
    // TP, LF and HF score, balance, PSI, MSI, SDNN.
    BarGraphView& scoreBar(int index) const { return *horizontalBars_[std::size_t(index)]; }
    QLabel& scoreState(int index) const { return *scoreStates_[std::size_t(index)]; }
    QLabel& noBeatsNotice() const { return *lbNoBeats; }

    static constexpr int verticalBarCount = int(kHrvVerticalBarCount);
    static constexpr int horizontalBarCount = 7;

protected:
    bool isOwnKind(MeasureMode mode) const override;
    QString otherResultTab() const override;
    void showAnalysed(PPGResultInfo& result) override;
    void showNoAnalysis() override;
    void resultLoad() override;

private:
    void buildLayout();
    void setUpBars();
    void clearResult();
    void clearShownResult();
    void loadReferenceRange();
    void showNumbers(const PPGResult& result);
    void drawHeartRateGraph(const PPGResult& result);
    void showReferenceGuides();
    void showBars(const PPGResult& result);
    void showStates(const PPGResult& result);

    QLabel* lbHRT;
    QLabel* lbMaxHRT;
    QLabel* lbMinHRT;
    QLabel* lbArtifact;
    QLabel* lbStressScore;
    QLabel* lbNoBeats;
    ScrollGraphView* hrvGraph;
    BarGraphView* tpGraph;
    BarGraphView* vlfGraph;
    BarGraphView* lfGraph;
    BarGraphView* hfGraph;
    BarGraphView* snsGraph;
    BarGraphView* pnsGraph;
    BarGraphView* tpScoreGraph;
    BarGraphView* lfScoreGraph;
    BarGraphView* hrScoreGraph;
    BarGraphView* rationGraph;
    BarGraphView* psiGraph;
    BarGraphView* msiGraph;
    BarGraphView* sdnnGraph;
    std::array<BarGraphView*, verticalBarCount> verticalBars_{};
    std::array<BarGraphView*, horizontalBarCount> horizontalBars_{};
    std::array<QLabel*, horizontalBarCount> scoreStates_{};

    std::optional<engine::_REFRANGE> refRange;
};

} // namespace tessarin
