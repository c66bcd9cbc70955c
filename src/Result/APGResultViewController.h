#pragma once
// The APG result screen ("apgResultTab"): the representative pulse beat and APG beat with
// the a..e waves, the share of beats in each of the seven wave-type classes with the
// dominant one highlighted and pictured, the SP and RBV scores, and a text area with either
// the automatic comments or the operator's note on the shown measurement.
//
// The note area belongs to one result: it remembers the result whose note it shows (or
// none), and the save prompt and the save act only for that result, so a note is never
// written over with a text that belonged to another result or to a cleared screen.
//
// A result without usable beats (hasUsableBeats) is shown as no result: every value, bar
// and picture stays empty and the notice that no usable beat was found takes the place of
// the automatic comments; with typed notes the note area still works and the notice stands
// over the empty pulse-wave graph.
#include "ResultScreenController.h"

#include <QStringList>

#include <array>

class QLabel;
class QPlainTextEdit;

namespace tessarin {

class BarGraphView;
class PictureView;
class ScrollGraphView;
struct PPGResult;

namespace view {
class QvHoverNSButton;
}

class APGResultViewController final : public ResultScreenController {
    Q_OBJECT

public:
    static constexpr int typeRows = 7;

    explicit APGResultViewController(const ResultScreenServices& services, QWidget* parent = nullptr);

    void willAppear() override;

    // The actions of the screen's buttons.
    void clickMain();
    void clickNext();
    void clickBack();
    // Asks about an edited note, then prints the APG report of the shown result, analysing
    // it first when it has no analysis yet.
    void clickPrint();

    // The save prompt for the typed note. False only when the operator chose to save and
    // the save failed: the action then stops and the text stays on the screen.
    bool confirmSaveComment(const QString& text);

    // What the screen shows, for tests and screenshots.
    QLabel& nameLabel() const { return *lbName; }
    QLabel& genderLabel() const { return *lbGender; }
    QLabel& typeCaption(int row) const { return *lbTypeArray[std::size_t(row)]; }
    QLabel& typeWord(int row) const { return *lbTypeCommentArray[std::size_t(row)]; }
    QLabel& typeShare(int row) const { return *lbTypeValueArray[std::size_t(row)]; }
    QLabel& waveTypeCaption() const { return *lbTypeValue; }
    PictureView& waveTypePicture() const { return *imgType; }
    QLabel& spValue() const { return *lbSPValue; }
    QLabel& rbvValue() const { return *lbRBVValue; }
    QLabel& spLevel() const { return *lbSPLevel; }
    QLabel& rbvLevel() const { return *lbRBVLevel; }
    BarGraphView& spBar() const { return *spGraph; }
    BarGraphView& rbvBar() const { return *rbvGraph; }
    ScrollGraphView& pulseGraph() const { return *ptgGraph; }
    ScrollGraphView& accelerationGraph() const { return *apgGraph; }
    QPlainTextEdit& commentView() const { return *tvComment; }
    // The notice over the pulse-wave graph (typed-note mode, no usable beats).
    QLabel& noBeatsNotice() const { return *lbNoBeats; }
    view::QvHoverNSButton& button(const QString& objectName) const;
    // The result whose note the text area shows, or none.
    const std::shared_ptr<PPGResultInfo>& noteOwner() const { return noteOwner_; }

protected:
    bool isOwnKind(MeasureMode mode) const override;
    QString otherResultTab() const override;
    bool mayLeaveShownResult() override;
    void showAnalysed(PPGResultInfo& result) override;
    void showNoAnalysis() override;
    void resultLoad() override;

private:
    void buildLayout();
    void clearResult();
    void clearShownResult();
    void drawWaveGraphs(const PPGResult& result);
    void showTypeValues(const std::vector<double>& dtype);
    void showWaveType(std::int32_t type);
    void showSPValue(double value);
    void showRBVValue(double value);
    void showScoreBar(double value, QLabel& label, QLabel& level, BarGraphView& bar);
    void showCommentArea(PPGResultInfo& result);
    QString automaticComment(const PPGResultInfo& result);
    bool isInputMode() const;

    ScrollGraphView* ptgGraph;
    ScrollGraphView* apgGraph;
    PictureView* imgType;
    std::array<QLabel*, typeRows> lbTypeArray{};
    std::array<QLabel*, typeRows> lbTypeCommentArray{};
    std::array<QLabel*, typeRows> lbTypeValueArray{};
    QLabel* lbTypeValue;
    BarGraphView* spGraph;
    BarGraphView* rbvGraph;
    QLabel* lbSPValue;
    QLabel* lbRBVValue;
    QLabel* lbSPLevel;
    QLabel* lbRBVLevel;
    QLabel* lbNoBeats;
    QPlainTextEdit* tvComment;
    QStringList strComment;

    QString commentBack;
    std::shared_ptr<PPGResultInfo> noteOwner_;
};

} // namespace tessarin
