/*
 * Builds and runs a history screen of trend graphs. A subclass constructor calls buildLayout,
 * which creates the header labels, one title per column with its paging arrows, one LineGraphView
 * per row spec and the bottom buttons; nothing is usable before that. willAppear blanks every
 * title and graph, takes the result list and the starting window, and arms the single-shot timer,
 * whose timeout runs resultView. The paging clicks call resultView at once. results, selectedIndex
 * and rows_ are the state these steps share, and resizeEvent rescales the graph metrics to the
 * current width.
 */
#include "HistoryScreenController.h"

#include "DataContainerSingleton.h"
#include "GraphPainting.h"
#include "HistoryPrintView.h"
#include "LineGraphView.h"
#include "Localize.h"
#include "ProgressAlert.h"
#include "QvHoverNSButton.h"
#include "ReportPrintJob.h"
#include "TabIdentifiers.h"
#include "TextFitting.h"
#include "UserInfo.h"
#include "ViewDrawing.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QResizeEvent>

namespace tessarin {
namespace {

// The graphs span x 240 … 1240 of the design, so a row's five point slots (a tenth of the
// width in, then a fifth apart) stand at 340, 540, 740, 940 and 1140: the column titles are
// centred there.
constexpr int kGraphLeft = 240;
// Design units, not pixels; every box below is placed through place(), which maps the design onto
// the widget.
constexpr int kGraphWidth = 1000;
// With five columns this is 200, the spacing of the point slots. Column 0's title box runs from
// 242 to 438, so its centre is 340.
constexpr int kColumnWidth = kGraphWidth / HistoryScreenController::columnCount;
constexpr int kColumnTitleTop = 96;
constexpr int kColumnTitleHeight = 44;
// Opacity of a paging arrow that cannot be pressed; setListButtonEnabled switches between this and
// 1.0.
constexpr qreal kDisabledOpacity = 0.3;

// The graph defaults, on the 1366-wide design; the screen scales them with itself.
constexpr qreal kLabelPoints = 10;
// Like kLabelPoints, this is multiplied by width / design width in resizeEvent.
constexpr qreal kPointWidth = 8;
constexpr qreal kYGap = 30;

// The button is parented, so the widget tree deletes it; the object name is the one given.
view::QvHoverNSButton* makeButton(const char* name, QWidget* parent)
{
    auto* button = new view::QvHoverNSButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The pressed image is the same key with "_down" appended, e.g. "result_btn_print" and
// "result_btn_print_down", and both are looked up through localized().
void setLocalizedImages(view::QvHoverNSButton& button, const char* imageKey)
{
    const QString key = QLatin1String(imageKey);
    button.setBackground(QColor(Qt::transparent), localized(key), localized(key + QStringLiteral("_down")));
}

// Clears points, x labels and their colours together, so that the next fill's addValue and
// addGuideLabel calls start again from the first slot.
void emptyGraph(LineGraphView& graph)
{
    graph.dataFloats.clear();
    graph.guideLableX.clear();
    graph.guideLableXColor.clear();
    // Drawn with the next frame: painting at once would put a screen that is still being
    // prepared on the display, with the header of its last visit.
    graph.update();
}

} // namespace

// The layout is not built here: lbName, the buttons and rows_ stay empty until the subclass
// constructor calls buildLayout, and willAppear dereferences them. The progress alert is parented
// to this screen.
HistoryScreenController::HistoryScreenController(const ResultScreenServices& services, QWidget* parent)
    : ResultScreenBase(parent),
      services_(services),
      pAlert(new progress::ProgressAlert(services.sheets, this))
{
    loadTimer_.setSingleShot(true);
    loadTimer_.setInterval(loadDelayMilliseconds);
    // A single-shot timer, so each start() gives at most one resultView per appearance.
    connect(&loadTimer_, &QTimer::timeout, this, &HistoryScreenController::resultView);
}

HistoryScreenController::~HistoryScreenController() = default;

// buildColumnTitles must run before willAppear or paging, since it creates the arrows and their
// opacity effects that applyPaging touches.
void HistoryScreenController::buildLayout(const QString& titleKey, std::span<const history::HistoryRowSpec> rows,
                                          int top, int bottom, qreal titlePoints)
{
    buildHeader(titleKey);
    buildColumnTitles(kColumnTitleTop);
    buildRows(rows, top, bottom, titlePoints);
    buildNavigationButtons();
}

void HistoryScreenController::buildHeader(const QString& titleKey)
{
    addCaption(titleKey, {40, 22, 560, 48}, 24);
    addCaption(QStringLiteral("IDS_SCREEN_NAME"), {620, 14, 200, 20}, 11, Qt::AlignLeft, false);
    // lbName and lbGender are kept for showPersonInHeader on each appearance.
    lbName = addFittedLabel({620, 34, 260, 36}, 19, Qt::AlignLeft, true);
    addCaption(QStringLiteral("IDS_SCREEN_GENDER"), {900, 14, 140, 20}, 11, Qt::AlignLeft, false);
    lbGender = addFittedLabel({900, 34, 160, 36}, 19, Qt::AlignLeft);
}

void HistoryScreenController::buildColumnTitles(int top)
{
    for (int column = 0; column < columnCount; ++column) {
        // The font is fitted to the title's box whenever the text or the box changes.
        QLabel* title = addLabel({kGraphLeft + column * kColumnWidth + 2, top, kColumnWidth - 4, kColumnTitleHeight},
                                 0, Qt::AlignHCenter);
        // Names are 1-based: lbRsultDate_1 up to lbRsultDate_ followed by columnCount.
        title->setObjectName(QStringLiteral("lbRsultDate_%1").arg(column + 1));
        title->setFont(view::widgetFont(14));
        lbResultDateArray[std::size_t(column)] = title;
    }
    btnListBack = makeButton("btnListBack", this);
    btnListNext = makeButton("btnListNext", this);
    // The arrows sit on the title line, just outside the graphs: back from 144 to 232, next from
    // 1248 to 1336.
    place(btnListBack, {kGraphLeft - 96, top, 88, kColumnTitleHeight});
    place(btnListNext, {kGraphLeft + kGraphWidth + 8, top, 88, kColumnTitleHeight});
    // The buttons draw the same image when they cannot be pressed; a faded look tells it.
    listBackLook_ = new QGraphicsOpacityEffect(btnListBack);
    listNextLook_ = new QGraphicsOpacityEffect(btnListNext);
    btnListBack->setGraphicsEffect(listBackLook_);
    btnListNext->setGraphicsEffect(listNextLook_);
    connect(btnListBack, &view::QvHoverNSButton::clicked, this, &HistoryScreenController::clickListBack);
    connect(btnListNext, &view::QvHoverNSButton::clicked, this, &HistoryScreenController::clickListNext);
}

void HistoryScreenController::buildRows(std::span<const history::HistoryRowSpec> rows, int top, int bottom,
                                        qreal titlePoints)
{
    // Only the span is kept, and rows_ points into it, so the spec array must outlive the screen.
    rowSpecs_ = rows;
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        const history::HistoryRowSpec& spec = rows[std::size_t(i)];
        // Row edges use integer division of the whole span, so the rows tile top to bottom with no
        // gap and the last row ends exactly at bottom. For 532 units in 10 rows, row 3 runs from
        // 307 to 360 (53 high) and row 9 from 626 to 680 (54 high).
        const int rowTop = top + (bottom - top) * i / count;
        const int rowHeight = top + (bottom - top) * (i + 1) / count - rowTop;
        QLabel* title = addCaption(QLatin1String(spec.titleKey), {44, rowTop, kGraphLeft - 52, rowHeight}, titlePoints,
                                   Qt::AlignLeft, false);
        title->setWordWrap(true);
        auto* graph = new LineGraphView(this);
        graph->setObjectName(QLatin1String(spec.graphName));
        graph->isOutline = false;
        graph->lineColor = Qt::black;
        // A fixed y range, which historyRowRange sets here; setRowRange can replace it later, as
        // the HRV screen does per person.
        graph->autoYGain = false;
        graph->maxXCount = history::kWindowSize;
        const history::HistoryRowRange range = history::historyRowRange(spec, 5);
        graph->minYval = range.minYval;
        graph->maxYval = range.maxYval;
        place(graph, {kGraphLeft, rowTop, kGraphWidth, rowHeight});
        rows_.push_back({&spec, graph});
    }
}

void HistoryScreenController::buildNavigationButtons()
{
    btnBack = makeButton("btnBack", this);
    btnMain = makeButton("btnMain", this);
    btnPrint = makeButton("btnPrint", this);
    // btnBack gets no handler here; a subclass connects it, as HrvHistoryViewController does.
    place(btnBack, {30, 694, 170, 60});
    place(btnMain, {210, 694, 170, 60});
    place(btnPrint, {986, 694, 170, 60});
    connect(btnMain, &view::QvHoverNSButton::clicked, this, &HistoryScreenController::clickMain);
    connect(btnPrint, &view::QvHoverNSButton::clicked, this, &HistoryScreenController::clickPrint);
}

// Linear search by id. An id not among this screen's rows trips the assertion in debug builds and
// otherwise falls back to the first row's graph.
LineGraphView& HistoryScreenController::rowGraph(history::HistoryRowId row) const
{
    for (const Row& shown : rows_)
        if (shown.spec->id == row)
            return *shown.graph;
    Q_ASSERT_X(false, "rowGraph", "a row of the other history screen");
    return *rows_.front().graph;
}

void HistoryScreenController::setRowRange(history::HistoryRowId row, const history::HistoryRowRange& range)
{
    LineGraphView& graph = rowGraph(row);
    graph.minYval = range.minYval;
    graph.maxYval = range.maxYval;
    graph.update();
}

// Virtual and rerun on every appearance, so images follow the current language.
void HistoryScreenController::applyButtonImages()
{
    // The paging arrows are the same picture in every language.
    btnListBack->setBackground(QColor(Qt::transparent), QStringLiteral("result_btn_listback"),
                               QStringLiteral("result_btn_listback_down"));
    btnListNext->setBackground(QColor(Qt::transparent), QStringLiteral("result_btn_listnext"),
                               QStringLiteral("result_btn_listnext_down"));
    setLocalizedImages(*btnPrint, "result_btn_print");
    setLocalizedImages(*btnBack, "result_btn_back");
    setLocalizedImages(*btnMain, "result_btn_main");
}

void HistoryScreenController::willAppear()
{
    DataContainerSingleton& state = services_.state;
    // The header first: whatever draws next shows this person, never the one of the last visit.
    showPersonInHeader(*lbName, *lbGender, state.selectedUserInfo.get());
    setBackgroundImage(localized(backgroundKey()));
    applyButtonImages();
    refreshCaptions();
    // Both arrows stay off until applyPaging decides; without a person they stay off and the
    // screen stays blank.
    setListButtonEnabled(*btnListBack, *listBackLook_, false);
    setListButtonEnabled(*btnListNext, *listNextLook_, false);
    btnPrint->setEnabled(true);
    for (QLabel* title : lbResultDateArray)
        title->clear();
    clearRows();

    if (!state.selectedUserInfo)
        return;
    const UserInfo& person = *state.selectedUserInfo;
    // Called before the list is taken, so a subclass can reset row ranges from the person.
    prepareForPerson(person);
    if (state.selectedResults.empty())
        state.selectedResults = services_.source.loadResultList(person, QStringLiteral("ptg"));
    results = state.selectedResults;
    // pagingOnShow sets selectedIndex and both arrow states from the list length alone.
    applyPaging(history::pagingOnShow(std::int64_t(results.size())));
    // One pending fill: leaving and coming back within the delay restarts it.
    loadTimer_.start();
}

// Stops the timer before filling, so the timeout cannot run a second fill; it does nothing when no
// fill is pending.
void HistoryScreenController::runPendingLoad()
{
    if (!loadTimer_.isActive())
        return;
    loadTimer_.stop();
    resultView();
}

void HistoryScreenController::clearRows()
{
    for (const Row& row : rows_)
        emptyGraph(*row.graph);
}

void HistoryScreenController::applyPaging(const history::HistoryPaging& paging)
{
    selectedIndex = paging.selectedIndex;
    setListButtonEnabled(*btnListBack, *listBackLook_, paging.backEnabled);
    setListButtonEnabled(*btnListNext, *listNextLook_, paging.nextEnabled);
}

void HistoryScreenController::setListButtonEnabled(view::QvHoverNSButton& button, QGraphicsOpacityEffect& look,
                                                   bool enabled)
{
    button.setEnabled(enabled);
    look.setOpacity(enabled ? 1.0 : kDisabledOpacity);
}

// Reads the shared person, not one captured at appearance. An empty list (count 0, index 0)
// returns here, leaving the cleared screen.
void HistoryScreenController::resultView()
{
    const std::shared_ptr<UserInfo> person = services_.state.selectedUserInfo;
    const auto count = std::int64_t(results.size());
    if (!person || selectedIndex >= count)
        return;
    const history::HistoryWindow shown = history::historyWindow(selectedIndex, count);
    // A screen that is not on show (left before its fill ran) works without the sheet, which
    // would otherwise cover the screen that is.
    QWidget* sheetWindow = isVisible() ? window() : nullptr;
    // The lambda captures by reference and runs inside runWhileShown, while person, shown and
    // sheetWindow are still alive.
    pAlert->runWhileShown(sheetWindow, [&] {
        for (QLabel* title : lbResultDateArray)
            title->clear();
        clearRows();
        const history::HistoryTexts texts = history::HistoryTexts::lookUp();
        const history::HistoryFill context = fillContext();
        // Newest first; each row is turned round at the end so that value k is column k.
        for (std::int64_t i = shown.first; i < shown.end; ++i) {
            PPGResultInfo& result = *results[std::size_t(i)];
            // An analysis is made once and stored on the result, so later fills, paging and
            // printing reuse it.
            if (!result.ppgResult)
                result.ppgResult = services_.source.analyzeMeasurement(*person, result.filename, result.measureMode);
            fillColumn(result, shown.columnOf(i), texts, context);
        }
        for (const Row& row : rows_) {
            row.graph->reverseValues();
            row.graph->update();
        }
    });
}

// column chooses only the title. The graphs take points in call order, so the per-row reversal in
// resultView is only right when every result of the window is passed once, in index order.
void HistoryScreenController::fillColumn(PPGResultInfo& result, std::int64_t column,
                                         const history::HistoryTexts& texts, const history::HistoryFill& context)
{
    QLabel& title = *lbResultDateArray[std::size_t(column)];
    title.setText(result.indexedTitle());
    // The fitted font depends on the new text, so it is refitted after each change.
    view::applyFittingFontSize(title);
    // A result without an analysis gets a gap in every row; its title still stands.
    for (const Row& row : rows_) {
        const history::HistoryPoint point = history::historyPoint(*row.spec, result, texts, context);
        row.graph->addValue(point.value);
        row.graph->addGuideLabel(point.label, graph::lightGrayColor());
    }
}

void HistoryScreenController::clickListBack()
{
    // The window moves by one result, and the rows are refilled at once, not through the timer.
    applyPaging(history::pageOlder(selectedIndex, std::int64_t(results.size())));
    resultView();
}

void HistoryScreenController::clickListNext()
{
    applyPaging(history::pageNewer(selectedIndex, std::int64_t(results.size())));
    resultView();
}

void HistoryScreenController::clickMain()
{
    selectTab(QString::fromLatin1(tabs::kMainTab));
}

// Unlike resultView, this also rejects a negative selectedIndex before indexing results.
void HistoryScreenController::clickPrint()
{
    const std::shared_ptr<UserInfo> person = services_.state.selectedUserInfo;
    if (!person || selectedIndex < 0 || selectedIndex >= std::int64_t(results.size()))
        return;
    PPGResultInfo& first = *results[std::size_t(selectedIndex)];
    if (!first.ppgResult)
        first.ppgResult = services_.source.analyzeMeasurement(*person, first.filename, first.measureMode);
    // The page analyses the rest of the window itself, through the same source, and keeps
    // what it finds in the shared results.
    HistoryPrintView page(person, results, selectedIndex, ReportPageFrame::printFrame(), services_.state.setInfo,
                          [this](const UserInfo& who, const QString& file, MeasureMode mode) {
                              return services_.source.analyzeMeasurement(who, file, mode);
                          });
    services_.printer.print(page, window());
}

// An injected selectTab in the services takes precedence; otherwise the base class switches tabs.
void HistoryScreenController::selectTab(const QString& identifier)
{
    if (services_.selectTab)
        services_.selectTab(identifier);
    else
        ScreenController::selectTab(identifier);
}

void HistoryScreenController::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first so the rescaled metrics apply to the new size.
    ResultScreenBase::resizeEvent(event);
    // For a screen 2732 wide the factor is 2, giving 20-point labels, points 16 wide and a y gap
    // of 60.
    const qreal factor = qreal(width()) / kResultDesignSize.width();
    for (const Row& row : rows_) {
        row.graph->lableFontSize = kLabelPoints * factor;
        row.graph->pointWidth = kPointWidth * factor;
        row.graph->yGap = kYGap * factor;
    }
    refitTitles();
}

// Fitted sizes depend on each label's box, so a resize needs a refit even when the text is
// unchanged.
void HistoryScreenController::refitTitles()
{
    for (QLabel* title : lbResultDateArray)
        view::applyFittingFontSize(*title);
}

} // namespace tessarin
