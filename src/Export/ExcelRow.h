#pragma once
// One worksheet row of the Excel backup, built apart from the library that writes it: the
// 36 column titles and, for one measurement of one person, the cells of its row.
//
// A cell that would hold no value is left out: an empty text, and a number that is not
// finite (the logarithm of a zero power, a PSI of infinity, a NaN score). Excel declares a
// workbook with a NaN or an infinity in a number cell corrupt and drops what it cannot
// repair, so one bad recording would spoil the whole backup.
#include "PPGResult.h"
#include "PPGResultInfo.h"
#include "SettingEnums.h"
#include "UserInfo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <variant>
#include <vector>

namespace tessarin::excel {

inline constexpr int kColumnCount = 36;

// The titles as the system has always written them (spelling and letter case included).
extern const std::array<const char*, kColumnCount> kColumnTitles;

// How Excel shows a number; the cell holds the number at full precision.
enum class CellFormat { None, Bold, Whole, OneDecimal, TwoDecimals };

struct ExcelCell {
    int column = 0;
    std::variant<QString, double> value;
    CellFormat format = CellFormat::None;

    bool operator==(const ExcelCell&) const = default;
};
using ExcelRow = std::vector<ExcelCell>;

// The looked-up texts of one export, taken once when it starts.
struct ExcelTexts {
    QString male;
    QString female;
    QStringList spectralStates;   // by tpState, lfState, hfState
    QStringList indexStates;      // by psiState, msiState, sdnnState
    QStringList balance;          // by balanceBand

    static ExcelTexts lookUp();
};

// Row 0: the titles, bold.
ExcelRow headerRow();

// The cells of measurement `measurement` of `person`. Columns 0..6 describe the person and
// the measurement and are always there; the analysis columns need a result with usable
// beats (`result` null: the samples could not be read). Columns 9..22 are the HRV values,
// which an APG recording of 45 seconds does not have.
ExcelRow measurementRow(const UserInfo& person, const PPGResultInfo& measurement, const PPGResult* result,
                        const ExcelTexts& texts, LanguageType language);

// Column 35: for an HRV recording the heart-rate, total-power, LF, balance and HRV comments,
// each followed by a space, then the APG comment; for an APG recording the APG comment alone.
QString commentText(MeasureMode mode, const PPGResult& result);

// "45sec", "3 min", "5 min".
QString measureTimeText(MeasureMode mode);

} // namespace tessarin::excel
