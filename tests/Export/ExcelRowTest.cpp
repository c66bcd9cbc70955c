// The cells of one workbook row, without the library that writes them.
#include "CommentKeys.h"
#include "Console.h"
#include "ExcelRow.h"
#include "ExportTestSupport.h"
#include "ResultValueRules.h"

#include <cmath>
#include <limits>

namespace tessarin::testing {
namespace {

using excel::CellFormat;
using excel::ExcelRow;

// Reported by number() for a missing cell; NaN equals nothing, so a missing column fails any
// EXPECT_EQ on its value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A result with every field set, nonempty intervals and nonzero powers, so an HRV recording fills
// all 36 columns; the tests below each break one part of it.
PPGResult hrvResult()
{
    PPGResult r;
    r.mhrt = 71.6;
    r.minHrt = 58.2;
    r.artifact = 2;
    r.tp = 1200.0;
    r.lf = 400.0;
    r.hf = 300.0;
    r.psi = 123.456;
    r.Ratio = 1.3333;
    r.sdnn = 41.25;
    r.stressScore = 47.6;
    r.RatioScore = 230;   // 30 above the reference: balanced
    r.hrtState = 2;
    r.tpState = 0;
    r.lfState = 1;
    r.hfState = 4;
    r.psiState = 1;
    r.msiState = 3;
    r.sdnnState = 2;
    r.nInterval = {800, 820, 790};
    r.type = 2;
    r.Age = 44;
    r.dSPScore = 29.9;
    r.dRBVScore = 70;
    // Eight shares, of which columns 28 to 34 take the first seven: column 28 + k holds dtype[k].
    r.dtype = {10, 20.25, 30, 5, 5, 10, 15, 5};
    return r;
}

// Finds a cell by its column number rather than its position, so a row that leaves columns out is
// still searched correctly; null when the column is absent.
const excel::ExcelCell* cellAt(const ExcelRow& row, int column)
{
    for (const auto& cell : row)
        if (cell.column == column)
            return &cell;
    return nullptr;
}

// Keeps the row's own order, so comparing with range() checks the columns' order as well as which
// are present.
std::vector<int> columnsOf(const ExcelRow& row)
{
    std::vector<int> columns;
    for (const auto& cell : row)
        columns.push_back(cell.column);
    return columns;
}

// Inclusive at both ends: range(0, 35) holds 36 columns.
std::vector<int> range(int first, int last)
{
    std::vector<int> columns;
    for (int c = first; c <= last; ++c)
        columns.push_back(c);
    return columns;
}

class ExcelRowTest : public ExportTestCase {
protected:
    UserInfo person()
    {
        UserInfo p;
        p.userNO = 3;
        p.strID = QStringLiteral("C-017");
        p.strName = QStringLiteral("Kim Minji");
        p.genderType = GanderType::Female;
        p.yearBirth = 1970;
        p.monthBirth = 3;
        p.dayBirth = 5;
        return p;
    }
    // English unless a test asks for another language; the person is always the one from person().
    ExcelRow row(const QString& file, const PPGResult* result, LanguageType language = LanguageType::ENGLISH)
    {
        ConsoleCapture quiet;   // the comment functions print their choices
        return excel::measurementRow(person(), PPGResultInfo(file), result, excel::ExcelTexts::lookUp(), language);
    }
    static QString text(const ExcelRow& row, int column)
    {
        const auto* cell = cellAt(row, column);
        return cell ? std::get<QString>(cell->value) : QStringLiteral("<none>");
    }
    static double number(const ExcelRow& row, int column)
    {
        const auto* cell = cellAt(row, column);
        return cell ? std::get<double>(cell->value) : kNaN;
    }
    static CellFormat format(const ExcelRow& row, int column) { return cellAt(row, column)->format; }
};

// The first name is read as an HRV recording ("3 min") and the second as a pulse-wave one
// ("45sec"); only the file name differs between the two rows built from one result.
const QString kHrvFile = QStringLiteral("a90000b3c20240603d0941e2f.ptg");
const QString kApgFile = QStringLiteral("a22500b3c20240603d0941e1f.ptg");

TEST_F(ExcelRowTest, HeaderHoldsTheThirtySixTitlesAsTheSystemSpellsThem)
{
    const ExcelRow header = excel::headerRow();
    ASSERT_EQ(header.size(), 36u);
    // Titles run without a gap from column 0 to 35, each bold.
    EXPECT_EQ(columnsOf(header), range(0, 35));
    for (const auto& cell : header)
        EXPECT_EQ(cell.format, CellFormat::Bold);
    EXPECT_EQ(std::get<QString>(header[4].value), "Exam.Date");
    EXPECT_EQ(std::get<QString>(header[8].value), "Ectopic Beat");
    EXPECT_EQ(std::get<QString>(header[12].value), "Fatigue state");
    EXPECT_EQ(std::get<QString>(header[14].value), "Stability state");
    EXPECT_EQ(std::get<QString>(header[21].value), "Resilience State");
    EXPECT_EQ(std::get<QString>(header[28].value), "Step1");
    EXPECT_EQ(std::get<QString>(header[34].value), "Step7");
    EXPECT_EQ(std::get<QString>(header[35].value), "Comment");
}

TEST_F(ExcelRowTest, AnHrvRecordingFillsEveryColumn)
{
    const PPGResult r = hrvResult();
    const ExcelRow cells = row(kHrvFile, &r);
    EXPECT_EQ(columnsOf(cells), range(0, 35));

    EXPECT_EQ(text(cells, 0), "C-017");
    EXPECT_EQ(text(cells, 1), "Kim Minji");
    EXPECT_EQ(text(cells, 2), "Female");
    EXPECT_EQ(text(cells, 3), "Mar-05-1970");
    EXPECT_EQ(text(cells, 4), "Jun-03-2024 09:41");
    EXPECT_EQ(number(cells, 5), 54);   // 2024 - 1970, the age in the current year
    EXPECT_EQ(text(cells, 6), "3 min");

    struct Number {
        int column;
        double value;
        CellFormat format;
    };
    // Columns 9, 11 and 13 hold the natural logs of tp, lf and hf; column 27 is type + 1, 2 + 1 =
    // 3; column 29 keeps 20.25 although its format shows one decimal.
    const Number numbers[] = {
        {7, 71.6, CellFormat::Whole},           {8, 2, CellFormat::None},
        {9, std::log(1200.0), CellFormat::TwoDecimals}, {11, std::log(400.0), CellFormat::TwoDecimals},
        {13, std::log(300.0), CellFormat::TwoDecimals}, {16, 123.456, CellFormat::TwoDecimals},
        {18, 1.3333, CellFormat::TwoDecimals},  {20, 41.25, CellFormat::TwoDecimals},
        {22, 47.6, CellFormat::Whole},          {23, 29.9, CellFormat::Whole},
        {25, 70, CellFormat::Whole},            {27, 3, CellFormat::None},
        {28, 10, CellFormat::OneDecimal},       {29, 20.25, CellFormat::OneDecimal},
        {34, 15, CellFormat::OneDecimal},
    };
    for (const Number& n : numbers) {
        EXPECT_EQ(number(cells, n.column), n.value) << n.column;   // full precision, the format only shows
        EXPECT_EQ(format(cells, n.column), n.format) << n.column;
    }
    // Each state indexes its text list: tpState 0, lfState 1 and hfState 4 pick columns 10, 12 and
    // 14; psiState 1, msiState 3 and sdnnState 2 pick columns 17, 19 and 21; RatioScore 230 picks
    // balance text 2.
    const QStringList spectral = result::spectralStateTexts();
    const QStringList index = result::indexStateTexts();
    EXPECT_EQ(text(cells, 10), spectral[0]);
    EXPECT_EQ(text(cells, 12), spectral[1]);
    EXPECT_EQ(text(cells, 14), spectral[4]);
    EXPECT_EQ(text(cells, 15), result::balanceTexts()[2]);
    EXPECT_EQ(text(cells, 17), index[1]);
    EXPECT_EQ(text(cells, 19), index[3]);
    EXPECT_EQ(text(cells, 21), index[2]);
    // dSPScore 29.9 reads low and dRBVScore 70 reads high.
    EXPECT_EQ(text(cells, 24), localized(QStringLiteral("IDS_APGRPT_SCORE_LOW")));
    EXPECT_EQ(text(cells, 26), localized(QStringLiteral("IDS_APGRPT_SCORE_HIGH")));

    // The comment functions print their choices, so they are called under a capture as the row
    // builder's calls are.
    ConsoleCapture quiet;
    // Six comments joined by single spaces in this order: heart rate, total power, LF, balance,
    // HRV (artifact 2, sdnnState 2, psiState 1, msiState 3, minHrt 58.2), then the wave (type 2,
    // age 44).
    const QString expected = GetMeanHrtComment(2) + ' ' + GetTPComment(0) + ' ' + GetLFComment(1) + ' '
                           + GetRatioComment(230) + ' ' + GetHrvComment(2, 2, 1, 3, 58.2) + ' ' + GetApgComment(2, 44);
    EXPECT_EQ(text(cells, 35), expected);
    EXPECT_TRUE(text(cells, 35).endsWith(localized(QStringLiteral("IDS_RESULT_CMT6"))));
}

TEST_F(ExcelRowTest, AnApgRecordingLeavesTheHrvColumnsOutAndCommentsOnTheWaveAlone)
{
    const PPGResult r = hrvResult();
    // The same full result under the pulse-wave file name keeps columns 0 to 8 and 23 to 35; 9 to
    // 22 are absent.
    const ExcelRow cells = row(kApgFile, &r);
    std::vector<int> expected = range(0, 8);
    for (int c : range(23, 35))
        expected.push_back(c);
    EXPECT_EQ(columnsOf(cells), expected);
    EXPECT_EQ(text(cells, 6), "45sec");
    ConsoleCapture quiet;
    EXPECT_EQ(text(cells, 35), GetApgComment(2, 44));
}

TEST_F(ExcelRowTest, NoResultOrNoUsableBeatKeepsOnlyThePersonAndTheMeasurement)
{
    PPGResult noBeats = hrvResult();
    noBeats.nInterval.clear();
    PPGResult noPower = hrvResult();
    noPower.tp = noPower.lf = noPower.hf = 0;
    // A missing result, no intervals, or all three powers at zero each leave only the person and
    // measurement columns 0 to 6.
    for (const PPGResult* r : std::array<const PPGResult*, 3>{nullptr, &noBeats, &noPower}) {
        const ExcelRow cells = row(kHrvFile, r);
        EXPECT_EQ(columnsOf(cells), range(0, 6));
    }
}

TEST_F(ExcelRowTest, ANumberThatIsNotFiniteLeavesItsCellEmpty)
{
    PPGResult r = hrvResult();
    r.lf = 0;              // ln 0 = -inf
    r.hf = -1;             // ln of a negative: NaN
    r.psi = kInfinity;
    r.stressScore = kNaN;
    r.dSPScore = kNaN;     // its level still reads: a NaN score is high
    r.RatioScore = kNaN;   // no band, no text
    r.dtype[3] = -kInfinity;
    const ExcelRow cells = row(kHrvFile, &r);
    // Each non-finite number drops its own cell: 11 and 13 from the logs, 15 from the NaN balance
    // score, 16 psi, 22 stress, 23 the pulse-wave score and 31 from dtype[3].
    for (int column : {11, 13, 15, 16, 22, 23, 31})
        EXPECT_EQ(cellAt(cells, column), nullptr) << column;
    EXPECT_EQ(text(cells, 24), localized(QStringLiteral("IDS_APGRPT_SCORE_HIGH")));
    // Whatever else the row holds, no number cell carries an infinity or NaN.
    for (const auto& cell : cells) {
        if (const auto* value = std::get_if<double>(&cell.value)) {
            EXPECT_TRUE(std::isfinite(*value)) << cell.column;
        }
    }
}

TEST_F(ExcelRowTest, TypeShareAndStateEdges)
{
    PPGResult r = hrvResult();
    // Type 7 is not capped; the empty share list drops columns 28 to 34, and tpState 5 and
    // msiState -1, outside their lists, drop columns 10 and 19.
    r.type = 7;
    r.dtype.clear();
    r.tpState = 5;     // outside the list: no text, no cell
    r.msiState = -1;
    ExcelRow cells = row(kHrvFile, &r);
    EXPECT_EQ(number(cells, 27), 8);   // uncapped: type 7 reads 8
    for (int column : {10, 19, 28, 29, 30, 31, 32, 33, 34})
        EXPECT_EQ(cellAt(cells, column), nullptr) << column;

    // Type -1 reads 0, and two shares fill only columns 28 and 29.
    r.type = -1;
    r.dtype = {50, 50};
    cells = row(kHrvFile, &r);
    EXPECT_EQ(number(cells, 27), 0);
    EXPECT_EQ(number(cells, 28), 50);
    EXPECT_EQ(number(cells, 29), 50);
    EXPECT_EQ(cellAt(cells, 30), nullptr);
}

TEST_F(ExcelRowTest, DatesAndGenderFollowTheLanguage)
{
    const PPGResult r = hrvResult();
    struct Case {
        LanguageType language;
        const char* birth;
        const char* exam;
    };
    // English spells the month first, German spells it between day and year, Korean and Japanese
    // give ISO order; the exam time keeps hours and minutes in every language.
    const Case cases[] = {
        {LanguageType::ENGLISH, "Mar-05-1970", "Jun-03-2024 09:41"},
        {LanguageType::KOREAN, "1970-03-05", "2024-06-03 09:41"},
        {LanguageType::GERMANY, "05-März-1970", "03-Juni-2024 09:41"},
        {LanguageType::JAPANESE, "1970-03-05", "2024-06-03 09:41"},
    };
    for (const Case& c : cases) {
        const ExcelRow cells = row(kHrvFile, &r, c.language);
        EXPECT_EQ(text(cells, 3), QString::fromUtf8(c.birth));
        EXPECT_EQ(text(cells, 4), QString::fromUtf8(c.exam));
    }
    // A male person with no result under the pulse-wave name still gets the gender column.
    UserInfo male = person();
    male.genderType = GanderType::Male;
    ConsoleCapture quiet;
    const ExcelRow cells =
        excel::measurementRow(male, PPGResultInfo(kApgFile), nullptr, excel::ExcelTexts::lookUp(), LanguageType::ENGLISH);
    EXPECT_EQ(text(cells, 2), "Male");
}

TEST(ExcelBackupName, IsThePrefixAndTheMinuteOfTheExport)
{
    // The seconds are dropped rather than rounded: 14:05:59 gives 1405.
    EXPECT_EQ(excel::defaultBackupName(QDateTime(QDate(2024, 5, 3), QTime(14, 5, 59))), "ExeclBackup_20240503_1405");
}

} // namespace
} // namespace tessarin::testing
