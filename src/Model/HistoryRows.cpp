/*
 * Holds the table of the thirteen trend rows and turns one result into the point each row draws.
 * kRows is indexed by HistoryRowId, which a static_assert keeps true. historyWindow and the paging
 * functions work out which five results show and which buttons are enabled. historyPoint first
 * gives a gap for a result with no analysis, no usable beat, or an APG measurement on an HRV row.
 * analysedPoint then picks each row's value and label, and point turns a negative or non-finite
 * value into a gap.
 */
#include "HistoryRows.h"

#include "Localize.h"
#include "PPGResultInfo.h"
#include "ResultValueRules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tessarin::history {
namespace {

// The order must follow HistoryRowId, and the first three must be the APG rows; the wave type
// row's top of 6 is the highest shifted type.
constexpr std::array<HistoryRowSpec, 13> kRows{{
    {HistoryRowId::WaveType, "btLineGraph", "IDS_DTITLE_WAVETYPE2", 0, 6, false},
    {HistoryRowId::SpScore, "spLineGraph", "IDS_DTITLE_SP", 0, 100, false},
    {HistoryRowId::RbvScore, "rbvLineGraph", "IDS_DTITLE_RBV", 0, 100, false},
    {HistoryRowId::TpScore, "tpScoreGraph", "IDS_DTITLE_TP", 0, 100, true},
    {HistoryRowId::Balance, "ratioGraph", "IDS_DTITLE_RATIO", 0, 100, true},
    {HistoryRowId::Psi, "psiGraph", "IDS_DTITLE_PSI", 0, 100, true},
    {HistoryRowId::Msi, "msiGraph", "IDS_DTITLE_MSI", 0, 100, true},
    {HistoryRowId::Sdnn, "sdnnGraph", "IDS_DTITLE_SDNN", 0, 100, true},
    {HistoryRowId::LfScore, "lfScoreGraph", "IDS_DTITLE_LF", 0, 100, true},
    {HistoryRowId::HfScore, "hfScoreGraph", "IDS_DTITLE_HF", 0, 100, true},
    {HistoryRowId::MeanHeartRate, "mHrtScoreGraph", "IDS_DTITLE_MEANHRT", 40, 140, false},
    {HistoryRowId::Artifact, "artifactScoreGraph", "IDS_DTITLE_ARTIFACT", 0, 5, true},
    {HistoryRowId::StressScore, "stressScoreGraph", "IDS_DTITLE_STSCORE", 0, 100, true},
}};
constexpr std::size_t kApgRowCount = 3;

// historyRow finds a row by its position.
constexpr bool rowsAreInIdOrder()
{
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].id != HistoryRowId(i))
            return false;
    return true;
}
static_assert(rowsAreInIdOrder());

HistoryPaging pagingAt(std::int64_t start, std::int64_t count)
{
    // Back is enabled while a result lies past the window. Example: start 2 of 8 gives 2 + 5 < 8,
    // so back is on, and next is on because the start is above 0.
    return {start, start + kWindowSize < count, start > 0};
}

// A value with its label; a value the graphs would not draw is a gap, label and all.
HistoryPoint point(double value, QString label)
{
    // The negated comparison also catches NaN, and isfinite catches infinity.
    if (!(value >= 0) || !std::isfinite(value))
        return historyGap();
    return {value, std::move(label)};
}

// "%@(%.2f)": a state or level text and a number, or nothing when the number is not finite.
QString textWithNumber(const QString& text, const QString& number)
{
    return number.isEmpty() ? QString() : text + u'(' + number + u')';
}

QString twoDecimals(double value)
{
    return result::numberText("%.2f", value);
}

QString wholeNumber(std::int64_t value)
{
    return QString::number(value);
}

HistoryPoint analysedPoint(const HistoryRowSpec& row, const PPGResult& r, const HistoryTexts& texts,
                           const HistoryFill& fill)
{
    using result::stateText;
    switch (row.id) {
    case HistoryRowId::WaveType: {
        // No wave type (-1) stands at 0, at the bottom of the row.
        const std::int64_t type = std::int64_t(r.type) + 1;
        return point(double(type), wholeNumber(type));
    }
    case HistoryRowId::SpScore:
        return point(r.dSPScore, textWithNumber(texts.levelText(r.dSPScore), result::scoreText(r.dSPScore)));
    case HistoryRowId::RbvScore:
        return point(r.dRBVScore, textWithNumber(texts.levelText(r.dRBVScore), result::scoreText(r.dRBVScore)));
    case HistoryRowId::TpScore:
        return point(r.TPScore, textWithNumber(stateText(texts.spectralStates, r.tpState), twoDecimals(std::log(r.tp))));
    case HistoryRowId::Balance:
        return ratioPoint(r.RatioScore, r.Ratio, fill.balanceExtent, texts.balance);
    case HistoryRowId::Psi:
        return point(r.psiScore, textWithNumber(stateText(texts.indexStates, r.psiState), twoDecimals(r.psi)));
    case HistoryRowId::Msi:
        // The MSI score is the score of the LF/HF ratio, so the ratio is its number.
        return point(r.msiScore, textWithNumber(stateText(texts.indexStates, r.msiState), twoDecimals(r.Ratio)));
    case HistoryRowId::Sdnn:
        return point(r.sdnnScore, textWithNumber(stateText(texts.indexStates, r.sdnnState), twoDecimals(r.sdnn)));
    case HistoryRowId::LfScore:
        return point(r.LFScore, textWithNumber(stateText(texts.spectralStates, r.lfState), twoDecimals(std::log(r.lf))));
    case HistoryRowId::HfScore:
        return point(r.HFScore, textWithNumber(stateText(texts.spectralStates, r.hfState), twoDecimals(std::log(r.hf))));
    case HistoryRowId::MeanHeartRate:
        return point(r.mhrt, result::numberText("%.f", r.mhrt));
    case HistoryRowId::Artifact:
        // The point stops at the top of the row; the label tells the real count.
        return point(double(std::min(r.artifact, fill.artifactMax)), wholeNumber(r.artifact));
    case HistoryRowId::StressScore:
        return point(r.stressScore, result::scoreText(r.stressScore));
    }
    // Reached only for a value outside the enumeration.
    return historyGap();
}

} // namespace

HistoryWindow historyWindow(std::int64_t selectedIndex, std::int64_t count)
{
    // Example: selected 6 of 8 gives end 11, cut to 8, and first slides back to 3, so 3…8 shows
    // five results. With 3 results the window is 0…3, and a negative count gives 0…0.
    std::int64_t first = std::max<std::int64_t>(selectedIndex, 0);
    std::int64_t end = first + kWindowSize;
    if (end > count) {
        end = std::max<std::int64_t>(count, 0);
        first = std::max<std::int64_t>(end - kWindowSize, 0);
    }
    return {first, end};
}

HistoryPaging pagingOnShow(std::int64_t count)
{
    return pagingAt(0, count);
}

HistoryPaging pageOlder(std::int64_t selectedIndex, std::int64_t count)
{
    // Example: 8 results give an oldest start of 3; from 3, one step older stays at 3 and back
    // turns off.
    const std::int64_t oldestStart = std::max<std::int64_t>(count - kWindowSize, 0);
    return pagingAt(std::clamp<std::int64_t>(selectedIndex + 1, 0, oldestStart), count);
}

HistoryPaging pageNewer(std::int64_t selectedIndex, std::int64_t count)
{
    return pagingAt(std::max<std::int64_t>(selectedIndex - 1, 0), count);
}

std::int32_t artifactMaxForAge(std::int64_t age)
{
    // 13 and over: 5; under 9: 10; 9 to 12: 7.
    if (age >= 13)
        return 5;
    if (age < 9)
        return 10;
    return 7;
}

std::span<const HistoryRowSpec> historyRows()
{
    return kRows;
}

std::span<const HistoryRowSpec> apgHistoryRows()
{
    return historyRows().first(kApgRowCount);
}

std::span<const HistoryRowSpec> hrvHistoryRows()
{
    return historyRows().subspan(kApgRowCount);
}

const HistoryRowSpec& historyRow(HistoryRowId id)
{
    // Indexing by the enumerator's value holds because of the static_assert on the table order.
    return kRows[std::size_t(id)];
}

HistoryRowRange historyRowRange(const HistoryRowSpec& row, std::int32_t artifactMax)
{
    // Only the ectopic-beat row takes its top from the person's cap; every other row keeps its
    // table range.
    if (row.id == HistoryRowId::Artifact)
        return {0, double(artifactMax)};
    return {row.minYval, row.maxYval};
}

HistoryTexts HistoryTexts::lookUp()
{
    return {result::spectralStateTexts(),
            result::indexStateTexts(),
            result::balanceTexts(),
            localized(QStringLiteral("IDS_APGRPT_SCORE_LOW")),
            localized(QStringLiteral("IDS_APGRPT_SCORE_NORMAL")),
            localized(QStringLiteral("IDS_APGRPT_SCORE_HIGH"))};
}

QString HistoryTexts::levelText(double score) const
{
    // Any key other than the low and normal ones counts as high.
    const QString key = result::apgScoreLevel(score);
    if (key == QLatin1String("IDS_APGRPT_SCORE_LOW"))
        return lowLevel;
    if (key == QLatin1String("IDS_APGRPT_SCORE_NORMAL"))
        return normalLevel;
    return highLevel;
}

HistoryPoint historyGap()
{
    return {};
}

HistoryPoint ratioPoint(double ratioScore, double ratio, double extent, const QStringList& balanceTexts)
{
    // The band and its position come from the score; the label's number is ln of the ratio itself.
    const QString band = result::stateText(balanceTexts, result::balanceBand(ratioScore));
    return point(result::balanceBandPosition(ratioScore, extent), textWithNumber(band, twoDecimals(std::log(ratio))));
}

HistoryPoint historyPoint(const HistoryRowSpec& row, MeasureMode mode, const std::optional<PPGResult>& analysis,
                          const HistoryTexts& texts, const HistoryFill& fill)
{
    if (!analysis || !hasUsableBeats(*analysis))
        return historyGap();
    // An HRV-only row stays empty for an APG measurement even when its analysis has values.
    if (row.hrvMeasurementsOnly && mode == MeasureMode::APGMode)
        return historyGap();
    return analysedPoint(row, *analysis, texts, fill);
}

HistoryPoint historyPoint(const HistoryRowSpec& row, const PPGResultInfo& result, const HistoryTexts& texts,
                          const HistoryFill& fill)
{
    return historyPoint(row, result.measureMode, result.ppgResult, texts, fill);
}

} // namespace tessarin::history
