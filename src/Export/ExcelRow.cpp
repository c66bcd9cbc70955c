/*
 * Turns one measurement into its worksheet cells. measurementRow first fills the person and
 * measurement columns. For a result with usable beats it then adds the heart-rate columns, the HRV
 * columns through hrvColumns (not for APG recordings) and the APG columns through apgColumns.
 * RowCells keeps cells in the order they are added and drops empty texts and non-finite numbers,
 * so a row may skip columns. The texts are looked up once per export by ExcelTexts::lookUp and
 * passed to every row.
 */
#include "ExcelRow.h"

#include "CommentKeys.h"
#include "Localize.h"
#include "PPGResultInfo.h"
#include "ResultValueRules.h"

#include <cmath>

namespace tessarin::excel {

const std::array<const char*, kColumnCount> kColumnTitles{
    "ChartNo",     "Name",          "Gender",    "BirthDate",       "Exam.Date",         "MeasureAge",
    "MeasureTime", "MHR",           "Ectopic Beat", "ANS Activity", "ANS Activity State", "Fatigue",
    "Fatigue state", "Stability",   "Stability state", "ANSBalance", "PSI",              "PSI State",
    "MSI",         "MSI State",     "Resilience", "Resilience State", "StressScore",     "BPAScore",
    "BPAState",    "DPAScore",      "DPAState",  "VesselStatus",    "Step1",             "Step2",
    "Step3",       "Step4",         "Step5",     "Step6",           "Step7",             "Comment"};

namespace {

// Cells in column order; values that would leave a cell empty add nothing.
class RowCells {
public:
    // Empty text adds no cell, so its column stays blank in the sheet.
    void text(int column, const QString& value)
    {
        if (!value.isEmpty())
            cells_.push_back({column, value, CellFormat::None});
    }
    // The format only changes how Excel shows the value; NaN and both infinities add no cell.
    void number(int column, double value, CellFormat format = CellFormat::None)
    {
        if (std::isfinite(value))
            cells_.push_back({column, value, format});
    }
    // Hands over the cells and leaves this collector empty.
    ExcelRow take() { return std::move(cells_); }

private:
    ExcelRow cells_;
};

void hrvColumns(RowCells& row, const PPGResult& r, const ExcelTexts& texts)
{
    using result::stateText;
    // Total, LF and HF power are written as natural logarithms. A power of 0 gives minus infinity
    // and a negative one gives NaN, and number() leaves both out.
    row.number(9, std::log(r.tp), CellFormat::TwoDecimals);
    row.text(10, stateText(texts.spectralStates, r.tpState));
    row.number(11, std::log(r.lf), CellFormat::TwoDecimals);
    row.text(12, stateText(texts.spectralStates, r.lfState));
    row.number(13, std::log(r.hf), CellFormat::TwoDecimals);
    row.text(14, stateText(texts.spectralStates, r.hfState));
    // The balance text is chosen from the band of RatioScore, not from a stored state.
    row.text(15, stateText(texts.balance, result::balanceBand(r.RatioScore)));
    row.number(16, r.psi, CellFormat::TwoDecimals);
    row.text(17, stateText(texts.indexStates, r.psiState));
    // The ratio LF/HF under the title of the index it is read as, as on the result screen.
    row.number(18, r.Ratio, CellFormat::TwoDecimals);
    row.text(19, stateText(texts.indexStates, r.msiState));
    row.number(20, r.sdnn, CellFormat::TwoDecimals);
    row.text(21, stateText(texts.indexStates, r.sdnnState));
    row.number(22, r.stressScore, CellFormat::Whole);
}

void apgColumns(RowCells& row, MeasureMode mode, const PPGResult& r)
{
    row.number(23, r.dSPScore, CellFormat::Whole);
    row.text(24, localized(result::apgScoreLevel(r.dSPScore)));
    row.number(25, r.dRBVScore, CellFormat::Whole);
    row.text(26, localized(result::apgScoreLevel(r.dRBVScore)));
    // type counts from zero and the sheet counts from one: type 2 reads 3.
    row.number(27, double(r.type) + 1);   // not capped: the types 6 and 7 read 7 and 8
    // At most seven step values go to columns 28..34; a shorter dtype leaves the remaining columns
    // blank.
    for (std::size_t k = 0; k < 7 && k < r.dtype.size(); ++k)
        row.number(28 + int(k), r.dtype[k], CellFormat::OneDecimal);
    row.text(35, commentText(mode, r));
}

} // namespace

// Localised texts for one export, taken in the field order: male, female, spectral states, index
// states, balance.
ExcelTexts ExcelTexts::lookUp()
{
    return {localized(QStringLiteral("IDS_STRING_MALE")), localized(QStringLiteral("IDS_STRING_FEMALE")),
            result::spectralStateTexts(), result::indexStateTexts(), result::balanceTexts()};
}

ExcelRow headerRow()
{
    ExcelRow row;
    for (int column = 0; column < kColumnCount; ++column)
        row.push_back({column, QString::fromLatin1(kColumnTitles[std::size_t(column)]), CellFormat::Bold});
    return row;
}

QString measureTimeText(MeasureMode mode)
{
    switch (mode) {
    case MeasureMode::APGMode: return QStringLiteral("45sec");
    case MeasureMode::HRVMode_3MIN: return QStringLiteral("3 min");
    case MeasureMode::HRVMode_5MIN: return QStringLiteral("5 min");
    }
    // A mode outside the three gives empty text, so column 6 is left out.
    return {};
}

QString commentText(MeasureMode mode, const PPGResult& r)
{
    QString text;
    // Only HRV recordings have the HRV comments; the APG comment ends every comment.
    if (mode != MeasureMode::APGMode) {
        for (const QString& part : {GetMeanHrtComment(r.hrtState), GetTPComment(r.tpState), GetLFComment(r.lfState),
                                    GetRatioComment(r.RatioScore),
                                    GetHrvComment(r.artifact, r.sdnnState, r.psiState, r.msiState, r.minHrt)})
            text += part + QLatin1Char(' ');
    }
    return text + GetApgComment(r.type, r.Age);
}

ExcelRow measurementRow(const UserInfo& person, const PPGResultInfo& measurement, const PPGResult* result,
                        const ExcelTexts& texts, LanguageType language)
{
    RowCells row;
    row.text(0, person.strID);
    row.text(1, person.strName);
    row.text(2, person.genderType == GanderType::Male ? texts.male : texts.female);
    row.text(3, resultDayText(person.birthDate(), language));
    // An invalid measurement time gives empty text, which leaves column 4 out.
    row.text(4, measurement.resultTime.isValid() ? resultDateText(measurement.resultTime, language) : QString());
    row.number(5, double(person.age()));
    row.text(6, measureTimeText(measurement.measureMode));
    // A recording without a usable beat still scores like a person; its row says nothing.
    if (!result || !hasUsableBeats(*result))
        return row.take();
    row.number(7, result->mhrt, CellFormat::Whole);
    row.number(8, double(result->artifact));
    // APG recordings of 45 seconds have no HRV values, so columns 9..22 stay blank for them.
    if (measurement.measureMode != MeasureMode::APGMode)
        hrvColumns(row, *result, texts);
    // The APG columns are written for every measurement mode.
    apgColumns(row, measurement.measureMode, *result);
    return row.take();
}

} // namespace tessarin::excel
