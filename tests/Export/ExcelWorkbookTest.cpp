// The export run from the window: the workbook read back cell by cell, the measurement that
// cannot be read, the failed save, no person chosen, the save panel's answers; and the
// workbook opened by LibreOffice.
#include "CsvReader.h"
#include "ExcelRow.h"
#include "ExportTestSupport.h"
#include "PulseWaveGenerator.h"
#include "WidgetScreenshot.h"
#include "XlsxReader.h"

#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cmath>

namespace tessarin::testing {
namespace {

using excel::CellFormat;

QString formatCode(CellFormat format)
{
    switch (format) {
    case CellFormat::Whole: return QStringLiteral("0");
    case CellFormat::OneDecimal: return QStringLiteral("0.#");
    case CellFormat::TwoDecimals: return QStringLiteral("0.##");
    case CellFormat::None:
    case CellFormat::Bold: return QStringLiteral("General");
    }
    return {};
}

std::vector<std::int32_t> designedWave(double bpm, std::size_t count)
{
    std::vector<std::int32_t> samples;
    for (double v : generatePulseWaveAtRate(bpm, count).samples)
        samples.push_back(std::int32_t(std::lround(v)));
    return samples;
}

class ExcelWorkbookTest : public ExportTestCase {
protected:
    QString outPath(const QString& name) const { return outFolder.filePath(name); }

    // Every registered person listed, every row chosen, the panel answering `answer`.
    void exportEveryone(const QString& answer)
    {
        click("btnSearch");
        click("btnAllSelect");
        savePanel.answers.push_back(answer);
        ConsoleCapture quiet;
        click("btnExcel");
    }

    std::shared_ptr<UserInfo> person(std::int64_t userNO)
    {
        for (const auto& p : window().userInfos())
            if (p->userNO == userNO)
                return p;
        return nullptr;
    }

    // Each row of the workbook against the row the builder makes of the same person,
    // measurement and analysis: same cells, texts, numbers and formats.
    void expectRows(const ReadWorkbook& workbook, const std::vector<std::pair<std::int64_t, QString>>& rows)
    {
        ASSERT_EQ(workbook.lastRow(), int(rows.size()));
        const excel::ExcelTexts texts = excel::ExcelTexts::lookUp();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int r = int(i) + 1;
            const auto p = person(rows[i].first);
            ASSERT_TRUE(p);
            const PPGResultInfo info(rows[i].second);
            const auto result = measurements.resultOf(info.filename);
            ConsoleCapture quiet;
            const excel::ExcelRow expected =
                excel::measurementRow(*p, info, result ? &*result : nullptr, texts, state->setInfo->languageSet);
            int cellsInRow = 0;
            for (int column = 0; column < excel::kColumnCount; ++column)
                cellsInRow += workbook.cell(r, column) ? 1 : 0;
            EXPECT_EQ(cellsInRow, int(expected.size())) << "row " << r;
            for (const excel::ExcelCell& want : expected) {
                const ReadCell* got = workbook.cell(r, want.column);
                ASSERT_NE(got, nullptr) << "row " << r << " column " << want.column;
                EXPECT_FALSE(got->bold);
                EXPECT_EQ(got->numberFormat, formatCode(want.format)) << "row " << r << " column " << want.column;
                if (const auto* text = std::get_if<QString>(&want.value)) {
                    EXPECT_EQ(got->kind, ReadCell::Kind::Text);
                    EXPECT_EQ(got->text, *text) << "row " << r << " column " << want.column;
                } else {
                    const double number = std::get<double>(want.value);
                    EXPECT_EQ(got->kind, ReadCell::Kind::Number);
                    EXPECT_NEAR(got->number, number, std::abs(number) * 1e-14) << "row " << r << " column " << want.column;
                }
            }
        }
    }
};

TEST_F(ExcelWorkbookTest, TwoPeoplesApgAndHrvMeasurementsReadBackCellByCell)
{
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
    const auto lee = storePerson(QStringLiteral("B-200"), QStringLiteral("Lee Joon"), GanderType::Male, 1960, 11, 30);
    storePerson(QStringLiteral("C-300"), QStringLiteral("Park"), GanderType::Male, 1990);   // never measured
    storeRecording(kim, kApgWelltory, QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    storeRecording(kim, kThreeMinutes, QDateTime(QDate(2024, 6, 3), QTime(10, 30)));
    storeRecording(lee, kApgWelltory16, QDateTime(QDate(2024, 6, 2), QTime(8, 0)));
    storeRecording(lee, kFiveMinutes, QDateTime(QDate(2024, 6, 10), QTime(11, 15)));

    const mode_t mask = ::umask(022);
    exportEveryone(outPath(QStringLiteral("backup")));
    ::umask(mask);
    // Saved where the operator chose it, so readable as any file of that place is.
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(outPath(QStringLiteral("backup.xlsx"))).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0644u);

    ASSERT_EQ(savePanel.requests.size(), 1u);
    EXPECT_EQ(savePanel.requests[0].title, "Save as Excel File(.xlsx)");
    EXPECT_EQ(savePanel.requests[0].defaultName, "ExeclBackup_20240615_1200");
    EXPECT_EQ(savePanel.requests[0].fileType, "xlsx");
    EXPECT_EQ(sheets.begun, 1);
    EXPECT_EQ(sheets.ended, 1);
    EXPECT_EQ(sheets.textWhenBegun, "Save as Excel File...");
    EXPECT_TRUE(alerts.shown().empty());
    // Only the workbook: nothing of its assembly is left beside it.
    EXPECT_EQ(QDir(outFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.xlsx"});

    keepFileForLooking(outPath(QStringLiteral("backup.xlsx")), QStringLiteral("excel_backup_recordings.xlsx"));
    const auto workbook = readWorkbook(outPath(QStringLiteral("backup.xlsx")));
    ASSERT_TRUE(workbook);
    EXPECT_EQ(workbook->sheetNames, QStringList{"Sheet1"});
    for (int column = 0; column < excel::kColumnCount; ++column) {
        const ReadCell* title = workbook->cell(0, column);
        ASSERT_NE(title, nullptr) << column;
        EXPECT_EQ(title->text, QString::fromLatin1(excel::kColumnTitles[std::size_t(column)]));
        EXPECT_TRUE(title->bold) << column;
    }

    // Each person's newest measurement first; the person never measured adds no row.
    const QString kimHrv = QStringLiteral("a90000b%1c20240603d1030e2f.ptg").arg(kim);
    const QString kimApg = QStringLiteral("a22500b%1c20240601d0900e1f.ptg").arg(kim);
    const QString leeHrv = QStringLiteral("a150000b%1c20240610d1115e2f.ptg").arg(lee);
    const QString leeApg = QStringLiteral("a22500b%1c20240602d0800e1f.ptg").arg(lee);
    expectRows(*workbook, {{kim, kimHrv}, {kim, kimApg}, {lee, leeHrv}, {lee, leeApg}});
    EXPECT_EQ(measurements.analysed.size(), 4u);

    // What the operator reads, independent of the row builder.
    const auto at = [&](int row, int column) { return workbook->cell(row, column); };
    EXPECT_EQ(at(1, 0)->text, "A-100");
    EXPECT_EQ(at(1, 3)->text, "Mar-05-1975");
    EXPECT_EQ(at(1, 4)->text, "Jun-03-2024 10:30");
    EXPECT_EQ(at(1, 5)->number, 49);
    EXPECT_EQ(at(3, 5)->number, 64);
    EXPECT_EQ(at(1, 6)->text, "3 min");
    EXPECT_EQ(at(2, 6)->text, "45sec");
    EXPECT_EQ(at(3, 6)->text, "5 min");
    EXPECT_EQ(at(3, 2)->text, "Male");
    EXPECT_EQ(at(3, 3)->text, "Nov-30-1960");
    const auto leeResult = measurements.resultOf(leeHrv);
    ASSERT_TRUE(leeResult && hasUsableBeats(*leeResult));
    ASSERT_NE(at(3, 9), nullptr);
    EXPECT_NEAR(at(3, 9)->number, std::log(leeResult->tp), 1e-12);
    EXPECT_EQ(at(3, 9)->numberFormat, "0.##");
    for (int row : {2, 4})   // the APG recordings: no HRV values
        for (int column = 9; column <= 22; ++column)
            EXPECT_EQ(at(row, column), nullptr) << row << " " << column;
}

TEST_F(ExcelWorkbookTest, AMeasurementThatCannotBeReadKeepsItsRowAndTheNextOneFollows)
{
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
    const auto wave = designedWave(70, 22500);
    storeSamples(kim, wave, QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    storeSamples(kim, wave, QDateTime(QDate(2024, 6, 2), QTime(9, 0)));
    storeSamples(kim, std::vector<std::int32_t>(22500, 30000), QDateTime(QDate(2024, 6, 3), QTime(9, 0)));   // flat
    const QString vanished = QStringLiteral("a22500b%1c20240602d0900e2f.ptg").arg(kim);
    measurements.vanishing << vanished;

    exportEveryone(outPath(QStringLiteral("backup.xlsx")));

    ASSERT_EQ(measurements.analysed.size(), 3u);
    EXPECT_FALSE(measurements.resultOf(vanished));
    const auto workbook = readWorkbook(outPath(QStringLiteral("backup.xlsx")));
    ASSERT_TRUE(workbook);
    ASSERT_EQ(workbook->lastRow(), 3);
    const auto columnsIn = [&](int row) {
        std::vector<int> columns;
        for (int column = 0; column < excel::kColumnCount; ++column)
            if (workbook->cell(row, column))
                columns.push_back(column);
        return columns;
    };
    const std::vector<int> personAndMeasurement{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(columnsIn(1), personAndMeasurement);   // flat: no usable beat
    EXPECT_EQ(columnsIn(2), personAndMeasurement);   // gone before its analysis
    EXPECT_EQ(workbook->cell(2, 4)->text, "Jun-02-2024 09:00");
    EXPECT_GT(columnsIn(3).size(), personAndMeasurement.size());   // the designed wave is analysed
    EXPECT_NE(workbook->cell(3, 23), nullptr);
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(ExcelWorkbookTest, AFailedSaveIsToldAndLeavesNothing)
{
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
    storeSamples(kim, designedWave(70, 22500), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    QFile blocker(outPath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    exportEveryone(outPath(QStringLiteral("not-a-folder/backup.xlsx")));

    EXPECT_EQ(sheets.begun, 1);
    EXPECT_EQ(sheets.ended, 1);
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].messageText, localized(QStringLiteral("IDS_EXCEL_SAVE_FAIL")));
    EXPECT_FALSE(alerts.shown()[0].informativeText.isEmpty());
    EXPECT_EQ(alerts.shown()[0].alertStyle, platform::AlertStyle::Warning);
    EXPECT_EQ(QDir(outFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"not-a-folder"});

    // The next try, to a place that can be written, saves.
    exportEveryone(outPath(QStringLiteral("backup.xlsx")));
    EXPECT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(readWorkbook(outPath(QStringLiteral("backup.xlsx"))));
}

TEST_F(ExcelWorkbookTest, WithoutAChosenPersonOrAChosenFileNothingHappens)
{
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
    storeSamples(kim, designedWave(70, 22500), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));

    click("btnSearch");
    savePanel.answers.push_back(outPath(QStringLiteral("backup.xlsx")));
    click("btnExcel");   // nobody chosen: no panel, no sheet
    EXPECT_TRUE(savePanel.requests.empty());

    click("btnAllSelect");
    click("btnSelectCancel");
    click("btnExcel");
    EXPECT_TRUE(savePanel.requests.empty());

    savePanel.answers.clear();   // the panel is cancelled
    click("btnAllSelect");
    click("btnExcel");
    EXPECT_EQ(savePanel.requests.size(), 1u);
    EXPECT_EQ(sheets.begun, 0);
    EXPECT_TRUE(measurements.analysed.empty());
    EXPECT_TRUE(QDir(outFolder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(ExcelWorkbookTest, TheChosenNameAlwaysEndsInXlsx)
{
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
    storeSamples(kim, std::vector<std::int32_t>(22500, 0), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    for (const char* answer : {"plain", "notes.txt", "Upper.XLSX"})
        exportEveryone(outPath(QLatin1String(answer)));
    QStringList written = QDir(outFolder.path()).entryList(QDir::Files | QDir::Hidden);
    written.sort();
    EXPECT_EQ(written, (QStringList{"Upper.XLSX", "notes.txt.xlsx", "plain.xlsx"}));
}

TEST_F(ExcelWorkbookTest, LibreOfficeOpensTheWorkbook)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    setLanguage(QStringLiteral("de"), LanguageType::GERMANY);
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("김민지"), GanderType::Female, 1975);
    const auto muller = storePerson(QStringLiteral("B-200"), QStringLiteral("Müller, Jörg"), GanderType::Male, 1960);
    storeSamples(kim, designedWave(64, 90000), QDateTime(QDate(2024, 6, 3), QTime(10, 30)));
    storeSamples(kim, designedWave(70, 22500), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    storeSamples(muller, std::vector<std::int32_t>(22500, 0), QDateTime(QDate(2024, 6, 2), QTime(8, 0)));
    exportEveryone(outPath(QStringLiteral("backup.xlsx")));
    ASSERT_TRUE(alerts.shown().empty());

    QTemporaryDir profile;
    QProcess convert;
    convert.setWorkingDirectory(outFolder.path());
    convert.start(office, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("--outdir"),
                           outFolder.path(), outPath(QStringLiteral("backup.xlsx"))});
    ASSERT_TRUE(convert.waitForFinished(180000)) << "LibreOffice did not finish";
    QFile csvFile(outPath(QStringLiteral("backup.csv")));
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    const auto rows = parseCsv(QString::fromUtf8(csvFile.readAll()));

    ASSERT_EQ(rows.size(), 4u);
    QStringList titles;
    for (const char* title : excel::kColumnTitles)
        titles << QString::fromLatin1(title);
    EXPECT_EQ(rows[0], titles);
    for (std::size_t r = 1; r < rows.size(); ++r)
        ASSERT_EQ(rows[r].size(), 36) << r;
    EXPECT_EQ(rows[1][1], "김민지");
    EXPECT_EQ(rows[1][3], "05-März-1975");
    EXPECT_EQ(rows[1][6], "3 min");
    EXPECT_EQ(rows[3][1], "Müller, Jörg");
    EXPECT_EQ(rows[3][2], localized(QStringLiteral("IDS_STRING_MALE")));
    for (int column = 7; column < 36; ++column)
        EXPECT_TRUE(rows[3][column].isEmpty()) << column;   // a flat recording: no values

    // LibreOffice shows the numbers through their formats.
    const auto result = measurements.resultOf(QStringLiteral("a90000b%1c20240603d1030e1f.ptg").arg(kim));
    ASSERT_TRUE(result && hasUsableBeats(*result));
    const auto shown = [&](int column) { return rows[1][column].toDouble(); };
    EXPECT_EQ(rows[1][7], QString::number(std::lround(result->mhrt)));
    EXPECT_NEAR(shown(16), result->psi, 0.005);
    EXPECT_NEAR(shown(20), result->sdnn, 0.005);
    EXPECT_LE(rows[1][20].section(u'.', 1).size(), 2);
    EXPECT_NEAR(shown(28), result->dtype[0], 0.05);
    EXPECT_LE(rows[1][28].section(u'.', 1).size(), 1);
    EXPECT_FALSE(rows[1][35].isEmpty());
}

} // namespace
} // namespace tessarin::testing
