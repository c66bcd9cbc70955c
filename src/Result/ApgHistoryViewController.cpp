/*
 * Builds the APG history screen on the shared history-screen base and adds a next button beside
 * the base's back button. The constructor lays out the title and the APG history rows between
 * fixed top and bottom edges, then places and wires the next button. The background comes from its
 * own key. The next button's images are added after the base's images are applied. Back returns to
 * the APG or the HRV result screen, chosen from the measure mode and the kind of the result last
 * chosen; next goes to the HRV history screen.
 */
#include "ApgHistoryViewController.h"

#include "DataContainerSingleton.h"
#include "Localize.h"
#include "QvHoverNSButton.h"
#include "TabIdentifiers.h"

namespace tessarin {
namespace {

// Three tall rows between the column titles and the navigation row.
constexpr int kRowsTop = 148;
constexpr int kRowsBottom = 680;
constexpr qreal kRowTitlePoints = 17;

} // namespace

ApgHistoryViewController::ApgHistoryViewController(const ResultScreenServices& services, QWidget* parent)
    : HistoryScreenController(services, parent), btnNext(new view::QvHoverNSButton(this))
{
    buildLayout(QStringLiteral("IDS_SCREEN_APG_HISTORY_TITLE"), history::apgHistoryRows(), kRowsTop, kRowsBottom,
                kRowTitlePoints);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    // The button spans x 1166 to 1336 and y 694 to 754, on the navigation row below the last
    // history row (kRowsBottom 680).
    place(btnNext, {1166, 694, 170, 60});
    connect(btnBack, &view::QvHoverNSButton::clicked, this, &ApgHistoryViewController::clickBack);
    connect(btnNext, &view::QvHoverNSButton::clicked, this, &ApgHistoryViewController::clickNext);
}

QString ApgHistoryViewController::backgroundKey() const
{
    return QStringLiteral("history_apg");
}

void ApgHistoryViewController::applyButtonImages()
{
    // The base applies its own images first, so this only adds the next button's normal and
    // pressed pictures on a transparent background.
    HistoryScreenController::applyButtonImages();
    btnNext->setBackground(QColor(Qt::transparent), localized(QStringLiteral("result_btn_next")),
                           localized(QStringLiteral("result_btn_next_down")));
}

void ApgHistoryViewController::clickBack()
{
    // From an APG measurement the way came through the HRV result screen when the result
    // last chosen there is an HRV measurement.
    const DataContainerSingleton& state = services_.state;
    const std::int64_t chosen = state.selectedResultIndex;
    // An index outside the loaded results, such as -1 when nothing was chosen, counts as not HRV,
    // so the way back is the APG result screen.
    const bool chosenIsHrv = chosen >= 0 && chosen < std::int64_t(results.size()) &&
                             results[std::size_t(chosen)]->measureMode != MeasureMode::APGMode;
    const bool hrvResult = state.masureMode == MeasureMode::APGMode && chosenIsHrv;
    // Example: in APG mode with results[2] chosen and that result measured in HRV mode, back goes
    // to the HRV result tab; in any other mode it goes to the APG result tab.
    selectTab(QString::fromLatin1(hrvResult ? tabs::kHrvResultTab : tabs::kApgResultTab));
}

void ApgHistoryViewController::clickNext()
{
    selectTab(QString::fromLatin1(tabs::kHrvHistoryTab));
}

} // namespace tessarin
