#pragma once
// The value rules shared by the result and history screens, the printed pages and the
// workbook, so that one value reads and looks the same everywhere: the state texts of the
// bands, the balance band and where its marker sits, the scale of the index bars, the level
// of an APG score, and the texts of shown numbers.
//
// Bands run 0..4 (very low, low, normal, high, very high). A value that is not finite
// shows as the empty text and "-0" shows as "0".
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tessarin::result {

// Localized texts indexed by tpState, lfState and hfState.
QStringList spectralStateTexts();
// Localized texts indexed by psiState, msiState and sdnnState; 0 and 1 both read "low".
QStringList indexStateTexts();
// Localized texts indexed by balanceBand.
QStringList balanceTexts();
// The entry `state` of one of the lists above; empty for a state the list does not have.
QString stateText(const QStringList& texts, std::int64_t state);

// RatioScore is 0..150 at or below the reference LF share and 200 plus that distance above
// it. Band 0 (very unbalanced) when the distance is above 100, band 1 above 50, else band 2
// (balanced); -1 for a score that is not finite, which has no band and no text.
std::int32_t balanceBand(double ratioScore);
// The localized text of balanceBand; empty without a band.
QString balanceText(double ratioScore);

// Where the balance value sits on a bar or graph of extent `extent`, in percent of it:
// the very unbalanced third at the start, the balanced third at the end, 2 units between
// the thirds. Not clamped. NaN for a score that is not finite, which bars draw as nothing.
double balanceBandPosition(double ratioScore, double extent);

// The bar value 0..100 of psiScore, msiScore and sdnnScore: scores above 40 (judged before
// truncation) spread over 25..100, the rest over 0..20. 0 for a score that is not finite.
int indexBarScale(double score);

// The string-table key of the level of dSPScore or dRBVScore; a score that is not a
// number reads as high.
QString apgScoreLevel(double score);

// A score as every screen, page and workbook row shows it: rounded once, halves to even
// ("%.f": 42.3 -> "42", 42.5 -> "42", 43.5 -> "44").
QString scoreText(double score);

// `value` through a printf format of one double ("%02.f", "%2.1f%%"); empty when not finite.
QString numberText(const char* format, double value);
// A heart rate as "%02.f"; empty for the -1 of an analysis that found no beat.
QString heartRateText(double bpm);
// A count as "%02d"; empty for the -1 of a record no analysis filled.
QString countText(std::int64_t count);

} // namespace tessarin::result
