#pragma once
// What the two history screens share: the selected person's results as trends, five at a
// time, one column per result with its title above it, the newest at the right; paging one
// result older or newer; the fill of every row under the waiting sheet, analysing on first
// use the results of the window that no screen has analysed yet.
//
// The list is taken each time the screen appears (loaded from the person's files when the
// shared list is empty, and stored back); the window starts at the newest result, whatever
// the result screens showed; the rows are filled half a second later, so the cleared screen
// is drawn first. Paging fills the rows again at once.
#include "HistoryRows.h"
#include "PPGResultInfo.h"
#include "ResultScreenLayout.h"
#include "ResultServices.h"

#include <QTimer>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class QGraphicsOpacityEffect;
class QLabel;

namespace tessarin {

class LineGraphView;
class UserInfo;

namespace progress {
class ProgressAlert;
}
namespace view {
class QvHoverNSButton;
}

class HistoryScreenController : public ResultScreenBase {
    Q_OBJECT

public:
    static constexpr int loadDelayMilliseconds = 500;
    static constexpr int columnCount = int(history::kWindowSize);

    HistoryScreenController(const ResultScreenServices& services, QWidget* parent = nullptr);
    ~HistoryScreenController() override;

    void willAppear() override;

    // Fills the column titles and the rows for the current window.
    void resultView();
    // One result older, one result newer.
    void clickListBack();
    void clickListNext();
    void clickMain();
    // Prints the history page of the window, analysing its first result at once when it has
    // no analysis yet; nothing without a person or with the window outside the list.
    void clickPrint();

    // The delayed fill, for tests that do not want to wait for it.
    void runPendingLoad();
    bool loadPending() const { return loadTimer_.isActive(); }

    // What the screen shows, for tests and screenshots.
    const PPGResultList& shownResults() const { return results; }
    std::int64_t windowStart() const { return selectedIndex; }
    QLabel& nameLabel() const { return *lbName; }
    QLabel& genderLabel() const { return *lbGender; }
    QLabel& columnTitle(int column) const { return *lbResultDateArray[std::size_t(column)]; }
    // The graph of `row`; only the rows of this screen.
    LineGraphView& rowGraph(history::HistoryRowId row) const;
    std::span<const history::HistoryRowSpec> rowSpecs() const { return rowSpecs_; }
    view::QvHoverNSButton& listBackButton() const { return *btnListBack; }
    view::QvHoverNSButton& listNextButton() const { return *btnListNext; }
    view::QvHoverNSButton& printButton() const { return *btnPrint; }
    view::QvHoverNSButton& backButton() const { return *btnBack; }
    view::QvHoverNSButton& mainButton() const { return *btnMain; }
    progress::ProgressAlert& progressAlert() const { return *pAlert; }

protected:
    // The rows this screen shows, laid out between `top` and `bottom` on the design, with
    // their titles at the left in `titlePoints`.
    void buildLayout(const QString& titleKey, std::span<const history::HistoryRowSpec> rows, int top, int bottom,
                     qreal titlePoints);
    // The key of the background picture.
    virtual QString backgroundKey() const = 0;
    virtual void applyButtonImages();
    // Run each time the screen appears with a person selected, before the list is taken.
    virtual void prepareForPerson(const UserInfo&) {}
    // What the rows need besides the results.
    virtual history::HistoryFill fillContext() const { return {}; }

    void selectTab(const QString& identifier);
    void setRowRange(history::HistoryRowId row, const history::HistoryRowRange& range);

    void resizeEvent(QResizeEvent* event) override;

    const ResultScreenServices services_;
    PPGResultList results;
    std::int64_t selectedIndex = 0;
    progress::ProgressAlert* pAlert;
    QLabel* lbName = nullptr;
    QLabel* lbGender = nullptr;
    std::array<QLabel*, columnCount> lbResultDateArray{};
    view::QvHoverNSButton* btnListBack = nullptr;
    view::QvHoverNSButton* btnListNext = nullptr;
    view::QvHoverNSButton* btnPrint = nullptr;
    view::QvHoverNSButton* btnBack = nullptr;
    view::QvHoverNSButton* btnMain = nullptr;

private:
    struct Row {
        const history::HistoryRowSpec* spec;
        LineGraphView* graph;
    };
    void buildHeader(const QString& titleKey);
    void buildColumnTitles(int top);
    void buildRows(std::span<const history::HistoryRowSpec> rows, int top, int bottom, qreal titlePoints);
    void buildNavigationButtons();
    void clearRows();
    void applyPaging(const history::HistoryPaging& paging);
    void setListButtonEnabled(view::QvHoverNSButton& button, QGraphicsOpacityEffect& look, bool enabled);
    void fillColumn(PPGResultInfo& result, std::int64_t column, const history::HistoryTexts& texts,
                    const history::HistoryFill& context);
    void refitTitles();

    std::span<const history::HistoryRowSpec> rowSpecs_;
    std::vector<Row> rows_;
    QGraphicsOpacityEffect* listBackLook_ = nullptr;
    QGraphicsOpacityEffect* listNextLook_ = nullptr;
    QTimer loadTimer_;
};

} // namespace tessarin
