// The export run from the window: the workbook read back cell by cell, the measurement that
// cannot be read, the failed save, no person chosen, the save panel's answers; and the
// workbook opened by LibreOffice.
#include "CommaLocale.h"
#include "CsvReader.h"
#include "ExcelRow.h"
#include "ExportTestSupport.h"
#include "PulseWaveGenerator.h"
#include "TimeZoneScope.h"
#include "WidgetScreenshot.h"
#include "XlsxReader.h"

#include <QProcess>
#include <QRegularExpression>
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
    if (!haveRecordings())
        GTEST_SKIP() << "the shared recordings are not there (TESSARIN_SHARED_DATA)";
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

// Birthdays on days these zones skipped (Kiritimati moved to UTC+14 at the end of 1994,
// Samoa crossed the date line at the end of 2011) are in the backup table and the workbook.
TEST_F(ExcelWorkbookTest, ABirthDayTheZoneSkippedIsInTheTableAndTheWorkbook)
{
    const struct {
        const char* zone;
        int year, month, day;
        const char* shown;
    } cases[] = {
        {"Pacific/Kiritimati", 1994, 12, 31, "Dec-31-1994"},
        {"Pacific/Apia", 2011, 12, 30, "Dec-30-2011"},
    };
    for (const auto& c : cases) {
        TimeZoneScope zone(c.zone);
        if (!zone.active())
            GTEST_SKIP() << zone.missing();
        const QString id = QString::fromLatin1(c.zone);
        const auto born = storePerson(id, QStringLiteral("Born"), GanderType::Male, c.year, c.month, c.day);
        storeSamples(born, std::vector<std::int32_t>(22500, 0), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        const QString path = outPath(QString::fromLatin1(c.zone).replace(u'/', u'-') + QStringLiteral(".xlsx"));
        exportEveryone(path);

        const int row = int(listedIDs().indexOf(id));
        ASSERT_GE(row, 0) << c.zone;
        EXPECT_EQ(cell(row, 3), QLatin1String(c.shown)) << c.zone;
        const auto workbook = readWorkbook(path);
        ASSERT_TRUE(workbook) << c.zone;
        ASSERT_NE(workbook->cell(row + 1, 0), nullptr) << c.zone;
        EXPECT_EQ(workbook->cell(row + 1, 0)->text, id);
        ASSERT_NE(workbook->cell(row + 1, 3), nullptr) << c.zone << ": no birth date";
        EXPECT_EQ(workbook->cell(row + 1, 3)->text, QLatin1String(c.shown)) << c.zone;
    }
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

TEST_F(ExcelWorkbookTest, AFileThatTheAddedSuffixNamesIsReplacedOnlyWhenTheOperatorSaysSo)
{
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
    storeSamples(kim, std::vector<std::int32_t>(22500, 0), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    const QByteArray earlier("an earlier workbook");
    QFile existing(outPath(QStringLiteral("notes.txt.xlsx")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write(earlier);
    existing.close();
    const auto bytesThere = [&] {
        QFile file(outPath(QStringLiteral("notes.txt.xlsx")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The panel checked "notes.txt"; the file to be replaced is another one. "Cancel": nothing.
    alerts.answer(1);
    exportEveryone(outPath(QStringLiteral("notes.txt")));
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].messageText, "");
    EXPECT_EQ(alerts.shown()[0].informativeText,
              "A file named \u201Cnotes.txt.xlsx\u201D already exists. Do you want to replace it?");
    EXPECT_EQ(alerts.shown()[0].buttonTitles, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(bytesThere(), earlier);
    EXPECT_EQ(sheets.begun, 0);
    EXPECT_TRUE(measurements.analysed.empty());
    EXPECT_EQ(QDir(outFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt.xlsx"});

    // "OK": the workbook takes its place.
    alerts.answer(0);
    exportEveryone(outPath(QStringLiteral("notes.txt")));
    EXPECT_EQ(alerts.shown().size(), 2u);
    EXPECT_NE(bytesThere(), earlier);
    EXPECT_TRUE(readWorkbook(outPath(QStringLiteral("notes.txt.xlsx"))));

    // The name the panel checked itself, and a suffix that names no file, are not asked about.
    exportEveryone(outPath(QStringLiteral("notes.txt.xlsx")));
    exportEveryone(outPath(QStringLiteral("other.txt")));
    EXPECT_EQ(alerts.shown().size(), 2u);
    EXPECT_TRUE(readWorkbook(outPath(QStringLiteral("other.txt.xlsx"))));
}

TEST_F(ExcelWorkbookTest, LibreOfficeOpensTheWorkbook)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    setLanguage(QStringLiteral("de"), LanguageType::GERMANY);
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("김민지"), GanderType::Female, 1975);
    const auto muller = storePerson(QStringLiteral("B-200"), QStringLiteral("Müller, Jörg"), GanderType::Male, 1960);
    storeSamples(kim, designedWave(70, 22500), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    storeSamples(kim, designedWave(64, 90000), QDateTime(QDate(2024, 6, 3), QTime(10, 30)));
    storeSamples(muller, std::vector<std::int32_t>(22500, 0), QDateTime(QDate(2024, 6, 2), QTime(8, 0)));
    exportEveryone(outPath(QStringLiteral("backup.xlsx")));
    ASSERT_TRUE(alerts.shown().empty());

    QTemporaryDir profile;
    QProcess convert;
    convert.setWorkingDirectory(outFolder.path());
    // LibreOffice writes the CSV's numbers the way its own locale shows them ("3975,36" in a
    // German session); in "C" the CSV reads the same whatever session the tests run in.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    convert.setProcessEnvironment(environment);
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
    const auto result = measurements.resultOf(QStringLiteral("a90000b%1c20240603d1030e2f.ptg").arg(kim));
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

// The workbook library writes its numbers with the C library, in the thread's locale: written
// while the process's numbers are German, the workbook must still hold the same parts, byte
// for byte, as one written in "C", and every number in them with a point.
TEST_F(ExcelWorkbookTest, AWorkbookWrittenWhileTheNumbersAreGermanEqualsOneWrittenInC)
{
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
    storeSamples(kim, designedWave(64, 90000), QDateTime(QDate(2024, 6, 3), QTime(10, 30)));
    storeSamples(kim, designedWave(70, 22500), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    exportEveryone(outPath(QStringLiteral("c.xlsx")));
    {
        CommaLocale comma;
        ASSERT_TRUE(comma.active()) << CommaLocale::kMissing;
        exportEveryone(outPath(QStringLiteral("comma.xlsx")));
    }
    ASSERT_TRUE(alerts.shown().empty());
    const auto partsOf = [&](const QString& name) {
        QFile file(outPath(name));
        return file.open(QIODevice::ReadOnly) ? readZipEntries(file.readAll()) : std::nullopt;
    };
    const auto inC = partsOf(QStringLiteral("c.xlsx"));
    const auto inComma = partsOf(QStringLiteral("comma.xlsx"));
    ASSERT_TRUE(inC && inComma);
    for (const QString part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"}) {
        ASSERT_TRUE(inC->contains(part)) << part.toStdString();
        EXPECT_EQ(inComma->value(part), inC->value(part)) << part.toStdString();
    }

    // Every number cell and column width of the sheet, the fractions among them, with a point.
    const QString sheet = QString::fromUtf8(inComma->value(QStringLiteral("xl/worksheets/sheet1.xml")));
    int fractions = 0;
    static const QRegularExpression numbers(QStringLiteral(R"re(<v>([^<]*)</v>|width="([^"]*)")re"));
    for (const auto& match : numbers.globalMatch(sheet)) {
        const QString number = match.captured(1) + match.captured(2);
        bool isNumber = false;
        number.toDouble(&isNumber);   // QString reads the "C" form only
        EXPECT_TRUE(isNumber) << number.toStdString();
        fractions += number.contains(u'.') ? 1 : 0;
    }
    EXPECT_GT(fractions, 20);
}

} // namespace
} // namespace tessarin::testing
