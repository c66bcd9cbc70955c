#pragma once
// The trend rows of a person's results, five results at a time: which results a window
// holds and in which column each stands, how the window pages, and what each of the thirteen
// rows shows of one result (a value on the row's scale and the label under it, or a gap).
// Both history screens and the printed history page fill their line graphs from here, so a
// result reads the same on screen and on paper; the colours are theirs.
//
// A gap is the value -1 with an empty label: the line graphs draw neither point nor label
// there and break the line. A result gives a gap in a row when it has no analysis, when its
// analysis found no usable beat, when it is an APG measurement on a row of HRV values, and
// when its value is negative or not finite. A label whose number is not finite is empty.
#include "PPGResult.h"
#include "SettingEnums.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>

namespace tessarin {

class PPGResultInfo;

namespace history {

inline constexpr std::int64_t kWindowSize = 5;

// The results first … end - 1 of a newest-first list; first is the newest of them.
struct HistoryWindow {
    std::int64_t first = 0;
    std::int64_t end = 0;

    std::int64_t size() const { return end - first; }
    // The column, counted from 0 at the left, of the result at `index`: the oldest of the
    // window at the left, the newest in the last used column.
    std::int64_t columnOf(std::int64_t index) const { return (end - first - 1) - (index - first); }
};

// The window that starts at `selectedIndex` in a list of `count` results. Near the end of
// the list it slides back so that it still holds five results when there are five; it
// never starts below 0.
HistoryWindow historyWindow(std::int64_t selectedIndex, std::int64_t count);

// The window start and which paging buttons may be pressed there: one step older while a
// result lies beyond the window, one step newer while the window is not at the newest.
struct HistoryPaging {
    std::int64_t selectedIndex = 0;
    bool backEnabled = false;   // towards older results
    bool nextEnabled = false;   // towards newer results
};

// The start a screen takes each time it is shown: the newest five.
HistoryPaging pagingOnShow(std::int64_t count);
// One result older; the start stops at the oldest five (at 0 when there are fewer).
HistoryPaging pageOlder(std::int64_t selectedIndex, std::int64_t count);
// One result newer; the start stops at 0.
HistoryPaging pageNewer(std::int64_t selectedIndex, std::int64_t count);

// The cap and range top of the ectopic-beat row for a person's age: young children have
// more ectopic beats.
std::int32_t artifactMaxForAge(std::int64_t age);

enum class HistoryRowId {
    WaveType,
    SpScore,
    RbvScore,
    TpScore,
    Balance,
    Psi,
    Msi,
    Sdnn,
    LfScore,
    HfScore,
    MeanHeartRate,
    Artifact,
    StressScore,
};

struct HistoryRowSpec {
    HistoryRowId id;
    const char* graphName;   // the name of the row's graph on screens and page
    const char* titleKey;    // string-table key of the row's title
    double minYval;
    double maxYval;          // the ectopic-beat row's top is the person's artifactMax instead
    // An APG measurement has no HRV values to show: it gives a gap in such a row. Every
    // measurement has APG values and a mean heart rate.
    bool hrvMeasurementsOnly;
};

// The thirteen rows, top to bottom as the printed page stacks them: the three APG rows of
// the APG history screen, then the ten rows of the HRV history screen.
std::span<const HistoryRowSpec> historyRows();
std::span<const HistoryRowSpec> apgHistoryRows();
std::span<const HistoryRowSpec> hrvHistoryRows();
const HistoryRowSpec& historyRow(HistoryRowId id);

struct HistoryRowRange {
    double minYval = 0;
    double maxYval = 0;
};
HistoryRowRange historyRowRange(const HistoryRowSpec& row, std::int32_t artifactMax);

// The localized texts the labels are made of, looked up once for a whole fill.
struct HistoryTexts {
    QStringList spectralStates;   // by tpState, lfState, hfState
    QStringList indexStates;      // by psiState, msiState, sdnnState
    QStringList balance;          // by balanceBand
    QString lowLevel;             // the levels of the SP and RBV scores
    QString normalLevel;
    QString highLevel;

    static HistoryTexts lookUp();
    // The level text of an SP or RBV score, judged on the unrounded score.
    QString levelText(double score) const;
};

// What a fill knows besides the result: the person's ectopic-beat cap and the height of the
// balance row's graph (the balance point is a share of it).
struct HistoryFill {
    std::int32_t artifactMax = 5;
    double balanceExtent = 0;
};

struct HistoryPoint {
    double value = -1;
    QString label;

    bool isGap() const { return !(value >= 0); }
    bool operator==(const HistoryPoint&) const = default;
};

HistoryPoint historyGap();

// The balance point (the screens' and the page's addRatioPoint): the position of the
// balance band of `ratioScore` on a graph `extent` high, in percent of it, labelled with
// the band's text and ln(ratio).
HistoryPoint ratioPoint(double ratioScore, double ratio, double extent, const QStringList& balanceTexts);

// What `row` shows for one result of kind `mode`; no analysis gives a gap.
HistoryPoint historyPoint(const HistoryRowSpec& row, MeasureMode mode, const std::optional<PPGResult>& analysis,
                          const HistoryTexts& texts, const HistoryFill& fill);
HistoryPoint historyPoint(const HistoryRowSpec& row, const PPGResultInfo& result, const HistoryTexts& texts,
                          const HistoryFill& fill);

} // namespace history
} // namespace tessarin
