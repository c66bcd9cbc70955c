// The export run from the window: the workbook read back cell by cell, the measurement that
// cannot be read, the failed save, no person chosen, the save panel's answers; and the
// workbook opened by LibreOffice.
#include "CommaLocale.h"
#include "CommentKeys.h"
#include "AlertDialog.h"
#include "CsvReader.h"
#include "DrawnText.h"
#include "ExcelRow.h"
#include "ExportTestSupport.h"
#include "GoldenResult.h"
#include "PulseWaveGenerator.h"
#include "TimeZoneScope.h"
#include "WidgetScreenshot.h"
#include "XlsxReader.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cmath>

namespace tessarin::testing {
namespace {

// A cell a row must hold, worked out apart from the row builder: the person and the
// measurement by hand, the analysis from its pinned result (tests/Model/golden).
struct WantCell {
    int column;
    std::variant<QString, double> value;
    QString numberFormat = QStringLiteral("General");
};
using WantRow = std::vector<WantCell>;

WantRow personCells(const char* id, const char* name, const char* gender, const char* birth, const char* exam,
                    double age, const char* measureTime)
{
    return {{0, id}, {1, name}, {2, gender}, {3, birth}, {4, exam}, {5, age}, {6, measureTime}};
}

// The words of an HRV row's states, read off the pinned states by the string table.
struct HrvWords {
    const char* tp;
    const char* lf;
    const char* hf;
    const char* balance;
    const char* psi;
    const char* msi;
    const char* sdnn;
};

int whole(const GoldenResult& golden, std::string_view field)
{
    return int(golden(field));
}

void addHrvCells(WantRow& row, const GoldenResult& g, const HrvWords& words)
{
    const QString twoDecimals = QStringLiteral("0.##");
    row.insert(row.end(), {{7, g("mhrt"), QStringLiteral("0")},
                           {8, g("artifact")},
                           {9, std::log(g("tp")), twoDecimals},
                           {10, words.tp},
                           {11, std::log(g("lf")), twoDecimals},
                           {12, words.lf},
                           {13, std::log(g("hf")), twoDecimals},
                           {14, words.hf},
                           {15, words.balance},
                           {16, g("psi"), twoDecimals},
                           {17, words.psi},
                           {18, g("Ratio"), twoDecimals},
                           {19, words.msi},
                           {20, g("sdnn"), twoDecimals},
                           {21, words.sdnn},
                           {22, g("stressScore"), QStringLiteral("0")}});
}

// Columns 23 to 35; an HRV row's comment leads with its five HRV comments.
void addApgCells(WantRow& row, const GoldenResult& g, const char* spLevel, const char* rbvLevel, bool hrv)
{
    if (!hrv)
        row.insert(row.end(), {{7, g("mhrt"), QStringLiteral("0")}, {8, g("artifact")}});
    row.insert(row.end(), {{23, g("dSPScore"), QStringLiteral("0")},
                           {24, spLevel},
                           {25, g("dRBVScore"), QStringLiteral("0")},
                           {26, rbvLevel},
                           {27, g("type") + 1}});
    const std::vector<double> shares = g.list("dtype");
    for (int k = 0; k < 7; ++k)
        row.push_back({28 + k, shares.at(std::size_t(k)), QStringLiteral("0.#")});
    QString comment;
    if (hrv)
        comment = GetMeanHrtComment(whole(g, "hrtState")) + u' ' + GetTPComment(whole(g, "tpState")) + u' '
                + GetLFComment(whole(g, "lfState")) + u' ' + GetRatioComment(g("RatioScore")) + u' '
                + GetHrvComment(whole(g, "artifact"), whole(g, "sdnnState"), whole(g, "psiState"),
                                whole(g, "msiState"), g("minHrt"))
                + u' ';
    row.push_back({35, comment + GetApgComment(whole(g, "type"), whole(g, "Age"))});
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

    // Row `r` holds exactly the cells of `expected`: the same texts, numbers and formats.
    static void expectRow(const ReadWorkbook& workbook, int r, const WantRow& expected)
    {
        SCOPED_TRACE("row " + std::to_string(r));
        int cellsInRow = 0;
        for (int column = 0; column < excel::kColumnCount; ++column)
            cellsInRow += workbook.cell(r, column) ? 1 : 0;
        EXPECT_EQ(cellsInRow, int(expected.size()));
        for (const WantCell& want : expected) {
            const ReadCell* got = workbook.cell(r, want.column);
            ASSERT_NE(got, nullptr) << "column " << want.column;
            EXPECT_FALSE(got->bold);
            EXPECT_EQ(got->numberFormat, want.numberFormat) << "column " << want.column;
            if (const auto* text = std::get_if<QString>(&want.value)) {
                EXPECT_EQ(got->kind, ReadCell::Kind::Text) << "column " << want.column;
                EXPECT_EQ(got->text, *text) << "column " << want.column;
            } else {
                const double number = std::get<double>(want.value);
                EXPECT_EQ(got->kind, ReadCell::Kind::Number) << "column " << want.column;
                EXPECT_NEAR(got->number, number, std::abs(number) * 1e-14) << "column " << want.column;
            }
        }
    }
};

TEST_F(ExcelWorkbookTest, TwoPeoplesApgAndHrvMeasurementsReadBackCellByCell)
{
    // 45 and 70 in the export's year: the ages of the pinned results.
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1979);
    const auto lee = storePerson(QStringLiteral("B-200"), QStringLiteral("Lee Joon"), GanderType::Male, 1954, 11, 30);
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

    // Each person's newest measurement first; the person never measured adds no row. The
    // population is the settings' Asian one (0); gender 0 is male.
    ASSERT_EQ(workbook->lastRow(), 4);
    EXPECT_EQ(measurements.analysed.size(), 4u);
    const auto kimHrv = GoldenResult::read("heartpy_data3_150-330s_500hz_90000", 45, 1, 0);
    const auto kimApg = GoldenResult::read("welltory_s06_15-60s_500hz_22500", 45, 1, 0);
    const auto leeHrv = GoldenResult::read("neurokit_rest_ppg_0-300s_500hz_150000", 70, 0, 0);
    const auto leeApg = GoldenResult::read("welltory_s16_15-60s_500hz_22500", 70, 0, 0);
    // The words: bands 0..4 of the powers read "Very poor" to "Very good", of the indexes
    // "Low", "Low", "Standard", "High", "Very high"; a balance score 329.8 lies 129.8 from the
    // reference ("Very unbalanced"), 13.4 lies within 50 ("Balanced"); a pulse-wave score from
    // 70 up is "High", from 30 "Normal".
    WantRow row1 = personCells("A-100", "Kim Minji", "Female", "Mar-05-1979", "Jun-03-2024 10:30", 45, "3 min");
    addHrvCells(row1, kimHrv, {"Very good", "Very good", "Good", "Very unbalanced", "Low", "Very high", "Very high"});
    addApgCells(row1, kimHrv, "High", "High", true);
    WantRow row2 = personCells("A-100", "Kim Minji", "Female", "Mar-05-1979", "Jun-01-2024 09:00", 45, "45sec");
    addApgCells(row2, kimApg, "High", "High", false);
    WantRow row3 = personCells("B-200", "Lee Joon", "Male", "Nov-30-1954", "Jun-10-2024 11:15", 70, "5 min");
    addHrvCells(row3, leeHrv, {"Very good", "Very good", "Very good", "Balanced", "Low", "Low", "Very high"});
    addApgCells(row3, leeHrv, "High", "High", true);
    WantRow row4 = personCells("B-200", "Lee Joon", "Male", "Nov-30-1954", "Jun-02-2024 08:00", 70, "45sec");
    addApgCells(row4, leeApg, "High", "Normal", false);
    for (const auto& [r, expected] : {std::pair{1, row1}, {2, row2}, {3, row3}, {4, row4}})
        expectRow(*workbook, r, expected);
    // VesselStatus is the wave type counted from 1.
    EXPECT_EQ(workbook->cell(1, 27)->number, 2);
    EXPECT_EQ(workbook->cell(4, 27)->number, 1);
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
        ASSERT_TRUE(zone.active()) << zone.missing();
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

// Every file that is there is asked about in the program's own words, its name as typed (the
// panel asks nothing itself): one the added suffix names, and names that Qt would read as
// markup. "Cancel" leaves it as it was, "OK" puts the workbook in its place.
TEST_F(ExcelWorkbookTest, AFileThatIsThereIsReplacedOnlyWhenTheOperatorSaysSo)
{
    const auto kim = storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
    storeSamples(kim, std::vector<std::int32_t>(22500, 0), QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    const QByteArray earlier("an earlier workbook");
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"notes.txt", "notes.txt.xlsx"},
        {"<b>Q.xlsx", "<b>Q.xlsx"},
        {"<img src=x>.xlsx", "<img src=x>.xlsx"},
        {"<img src=x>", "<img src=x>.xlsx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString written = QString::fromUtf8(c.written);
        QFile existing(outPath(written));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        existing.write(earlier);
        existing.close();
        const auto bytesThere = [&] {
            QFile file(outPath(written));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const std::size_t before = alerts.shown().size();
        const int begunBefore = sheets.begun;

        alerts.answer(1);
        exportEveryone(outPath(QString::fromUtf8(c.chosen)));
        ASSERT_EQ(alerts.shown().size(), before + 1);
        const platform::RecordedAlert& asked = alerts.shown().back();
        EXPECT_EQ(asked.messageText, "");
        EXPECT_EQ(asked.informativeText,
                  QStringLiteral("A file named \u201C%1\u201D already exists. Do you want to replace it?").arg(written));
        EXPECT_EQ(asked.buttonTitles, (QStringList{"OK", "Cancel"}));
        EXPECT_EQ(bytesThere(), earlier);
        EXPECT_EQ(sheets.begun, begunBefore);

        alerts.answer(0);
        exportEveryone(outPath(QString::fromUtf8(c.chosen)));
        EXPECT_EQ(alerts.shown().size(), before + 2);
        EXPECT_NE(bytesThere(), earlier);
        EXPECT_TRUE(readWorkbook(outPath(written)));
    }
    EXPECT_EQ(measurements.analysed.size(), std::size(cases));

    // A name that names no file is not asked about.
    const std::size_t asked = alerts.shown().size();
    exportEveryone(outPath(QStringLiteral("other.txt")));
    EXPECT_EQ(alerts.shown().size(), asked);
    EXPECT_TRUE(readWorkbook(outPath(QStringLiteral("other.txt.xlsx"))));
}

// The question about a name that looks like markup, as the operator sees it: the real alert
// draws the name as typed, with its brackets, and loads nothing that it names.
TEST_F(ExcelWorkbookTest, TheQuestionAboutANameThatLooksLikeMarkupDrawsItAsTyped)
{
    storePerson(QStringLiteral("A-100"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
    for (const char* name : {"<img src=x>.xlsx", "<b>Q.xlsx"}) {
        SCOPED_TRACE(name);
        QFile existing(outPath(QLatin1String(name)));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        platform::DialogAlertRunner real;
        platform::AlertRunner* script = platform::AlertRunner::install(&real);
        QString drawn;
        Qt::TextFormat format = Qt::AutoText;
        QTimer answer;   // goes with the loop's step, even when no alert came
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<platform::AlertDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            format = dialog->informativeLabel().textFormat();
            drawn = joinedInReadingOrder(drawnText(dialog->informativeLabel()));
            saveScreenshot(*dialog, name[1] == 'i' ? QStringLiteral("excel_replace_question_img")
                                                   : QStringLiteral("excel_replace_question_bold"));
            dialog->buttons().at(1)->click();
        });
        answer.start(0);
        exportEveryone(outPath(QLatin1String(name)));
        platform::AlertRunner::install(script);
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_TRUE(drawn.contains(QLatin1String(name))) << drawn.toStdString();
        EXPECT_EQ(QFileInfo(outPath(QLatin1String(name))).size(), 0) << "replaced after Cancel";
    }
}

TEST_F(ExcelWorkbookTest, LibreOfficeOpensTheWorkbook)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(office.isEmpty()) << "LibreOffice (soffice) is not installed (the test command installs it)";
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
