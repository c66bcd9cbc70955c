/*
 * Sets up the HRV history screen on the shared history layout, with the HRV row specs laid out
 * between 148 and 680 in 13-point titles, and wires its back button to the APG history tab. Each
 * time a person is shown, prepareForPerson derives artifactMax from their age and resets the
 * ectopic-beat row's range from it. That cap, with the balance graph's height, then goes into
 * every fill through fillContext.
 */
#include "HrvHistoryViewController.h"

#include "LineGraphView.h"
#include "QvHoverNSButton.h"
#include "TabIdentifiers.h"
#include "UserInfo.h"

namespace tessarin {
namespace {

constexpr int kRowsTop = 148;
constexpr int kRowsBottom = 680;
constexpr qreal kRowTitlePoints = 13;

} // namespace

HrvHistoryViewController::HrvHistoryViewController(const ResultScreenServices& services, QWidget* parent)
    : HistoryScreenController(services, parent)
{
    buildLayout(QStringLiteral("IDS_SCREEN_HRV_HISTORY_TITLE"), history::hrvHistoryRows(), kRowsTop, kRowsBottom,
                kRowTitlePoints);
    connect(btnBack, &view::QvHoverNSButton::clicked, this, &HrvHistoryViewController::clickBack);
}

QString HrvHistoryViewController::backgroundKey() const
{
    return QStringLiteral("history_hrv");
}

void HrvHistoryViewController::prepareForPerson(const UserInfo& person)
{
    artifactMax = history::artifactMaxForAge(person.age());
    setRowRange(history::HistoryRowId::Artifact,
                history::historyRowRange(history::historyRow(history::HistoryRowId::Artifact), artifactMax));
}

history::HistoryFill HrvHistoryViewController::fillContext() const
{
    // The balance point is a share of its graph's height.
    return {artifactMax, double(rowGraph(history::HistoryRowId::Balance).height())};
}

void HrvHistoryViewController::clickBack()
{
    selectTab(QString::fromLatin1(tabs::kApgHistoryTab));
}

} // namespace tessarin
