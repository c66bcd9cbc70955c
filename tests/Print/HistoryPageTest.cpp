// The printed history page: the window and its columns, what each row shows of APG and HRV
// measurements, a measurement that cannot be analysed, the analyses kept in the shared
// results, repeated drawings, the ectopic-beat cap by age, the label size rule, the data
// check, and the page in Korean.
#include "Bundle.h"
#include "HistoryPrintView.h"
#include "LineGraphView.h"
#include "PrintTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace tessarin::testing {
namespace {

using history::HistoryRowId;

// "a<count>b7c<date>d<time>e<index>f.ptg" of person 7, day `day` of March 2024.
QString fileOf(MeasureMode mode, int day, int index)
{
    return PPGResultInfo::sampleFileName(rawValue(mode), 7, QDateTime(QDate(2024, 3, day), QTime(9, 30)), index,
                                         QStringLiteral("ptg"));
}

class HistoryPageTest : public PrintTest {
protected:
    // Results newest first: day 20 - i, HRV measurements unless `apgAt` names the index.
    PPGResultList makeResults(int count, std::initializer_list<int> apgAt = {})
    {
        PPGResultList list;
        for (int i = 0; i < count; ++i) {
            const bool apg = std::find(apgAt.begin(), apgAt.end(), i) != apgAt.end();
            auto result = std::make_shared<PPGResultInfo>(
                fileOf(apg ? MeasureMode::APGMode : MeasureMode::HRVMode_3MIN, 20 - i, i + 1));
            PPGResult r = printedHrvResult();
            r.hf = 300;
            r.mhrt = 60 + i;
            r.dSPScore = 30 + i;
            analyses[result->filename] = r;
            list.push_back(result);
        }
        return list;
    }
    std::unique_ptr<HistoryPrintView> makePage(const PPGResultList& list, std::int64_t start,
                                               std::shared_ptr<UserInfo> person = printedPerson())
    {
        return std::make_unique<HistoryPrintView>(
            std::move(person), list, start, ReportPageFrame::printFrame(), settings,
            [this](const UserInfo&, const QString& file, MeasureMode) -> std::optional<PPGResult> {
                analysed.append(file);
                const auto it = analyses.find(file);
                return it == analyses.end() ? std::nullopt : std::optional<PPGResult>(it->second);
            });
    }
    QStringList dateWords(const HistoryPrintView& page, int column) const
    {
        return wordsIn(words, onPaper(page, HistoryPrintLayout::dateBox(column)));
    }
    void print(HistoryPrintView& page, const QString& name)
    {
        pdf = printToPdf(page, name);
        words = pdfWords(lastPdf);
    }

    std::map<QString, PPGResult> analyses;
    QStringList analysed;
    QList<PdfWord> words;
    QByteArray pdf;
};

TEST_F(HistoryPageTest, OneResultStandsInTheLeftColumn)
{
    PPGResultList list = makeResults(1);
    auto page = makePage(list, 0);
    print(*page, QStringLiteral("history-one.pdf"));
    expectOneA4Page(pdf);
    EXPECT_EQ(dateWords(*page, 0), (QStringList{"Mar-20-2024", "09:30(1)"}));
    for (int c = 1; c < 5; ++c)
        EXPECT_TRUE(dateWords(*page, c).isEmpty()) << c;
    const LineGraphView& heartRate = page->graph(HistoryRowId::MeanHeartRate);
    EXPECT_EQ(heartRate.dataFloats, QList<double>{60});
    EXPECT_EQ(heartRate.guideLableX, QStringList{"60"});
    EXPECT_EQ(heartRate.maxXCount, 5);
    // The point's label under the first slot, a tenth of the graph in (reference x 361).
    const QRectF first = onPaper(*page, {361 - 40, 361 + 40, 1142, 1203});
    EXPECT_EQ(wordsIn(words, first), QStringList{"60"});
}

TEST_F(HistoryPageTest, TheWindowPutsItsNewestResultAtTheRight)
{
    PPGResultList list = makeResults(7);
    auto page = makePage(list, 4);   // slides back: results 2 ... 6
    print(*page, QStringLiteral("history-window.pdf"));
    for (int c = 0; c < 5; ++c) {
        const int index = 6 - c;   // results[6] at the left, results[2] at the right
        EXPECT_EQ(dateWords(*page, c), (QStringList{QStringLiteral("Mar-%1-2024").arg(20 - index),
                                                    QStringLiteral("09:30(%1)").arg(index + 1)}))
            << c;
    }
    EXPECT_EQ(page->graph(HistoryRowId::MeanHeartRate).dataFloats, (QList<double>{66, 65, 64, 63, 62}));
    EXPECT_EQ(page->graph(HistoryRowId::SpScore).guideLableX.last(), "Normal(32)");
}

TEST_F(HistoryPageTest, AnApgMeasurementShowsOnlyItsApgRowsAndHeartRate)
{
    PPGResultList list = makeResults(2, {0});
    auto page = makePage(list, 0);
    renderPage(*page);
    // Column 1 is the newest result, the APG one.
    for (const auto& row : history::historyRows()) {
        const LineGraphView& graph = page->graph(row.id);
        ASSERT_EQ(graph.dataFloats.size(), 2);
        EXPECT_GE(graph.dataFloats[0], 0) << row.graphName;
        EXPECT_EQ(graph.dataFloats[1] < 0, row.hrvMeasurementsOnly) << row.graphName;
        EXPECT_EQ(graph.guideLableX[1].isEmpty(), row.hrvMeasurementsOnly) << row.graphName;
    }
    EXPECT_EQ(page->graph(HistoryRowId::WaveType).dataFloats[1], 3);   // type 2 reads 3
}

TEST_F(HistoryPageTest, AnUnreadableMeasurementLeavesAGapAndIsTriedAgainLater)
{
    PPGResultList list = makeResults(3);
    analyses.erase(list[1]->filename);
    list[0]->ppgResult = analyses[list[0]->filename];   // already shown on a screen
    auto page = makePage(list, 0);
    print(*page, QStringLiteral("history-gap.pdf"));
    // Analysed once, in preparing the job, and kept in the shared results.
    EXPECT_EQ(analysed, (QStringList{list[1]->filename, list[2]->filename}));
    EXPECT_TRUE(list[2]->ppgResult);
    EXPECT_FALSE(list[1]->ppgResult);
    EXPECT_TRUE(dateWords(*page, 1).isEmpty());
    EXPECT_EQ(dateWords(*page, 0).size(), 2);
    EXPECT_EQ(dateWords(*page, 2).size(), 2);
    for (const auto& row : history::historyRows()) {
        const LineGraphView& graph = page->graph(row.id);
        EXPECT_LT(graph.dataFloats[1], 0) << row.graphName;
        EXPECT_GE(graph.dataFloats[0], 0) << row.graphName;
        EXPECT_GE(graph.dataFloats[2], 0) << row.graphName;
    }
    // A second drawing, as a preview and the print make: the same points, no more.
    renderPage(*page);
    EXPECT_EQ(page->graph(HistoryRowId::MeanHeartRate).dataFloats, (QList<double>{62, -1, 60}));
}

TEST_F(HistoryPageTest, TheEctopicRowRunsToTheCapForTheAge)
{
    PPGResultList list = makeResults(1);
    analyses[list[0]->filename].artifact = 12;
    auto adult = makePage(list, 0);
    renderPage(*adult);
    EXPECT_EQ(adult->artifactMax, 5);
    EXPECT_EQ(adult->graph(HistoryRowId::Artifact).dataFloats, QList<double>{5});
    EXPECT_EQ(adult->graph(HistoryRowId::Artifact).guideLableX, QStringList{"12"});
    EXPECT_DOUBLE_EQ(adult->graph(HistoryRowId::Artifact).maxYval, 5);

    auto child = printedPerson();
    child->yearBirth = QDate::currentDate().year() - 8;
    auto page = makePage(list, 0, child);
    EXPECT_EQ(page->artifactMax, 10);
    EXPECT_DOUBLE_EQ(page->graph(HistoryRowId::Artifact).maxYval, 10);
    EXPECT_DOUBLE_EQ(page->graph(HistoryRowId::Artifact).minYval, 0);
}

TEST_F(HistoryPageTest, PointLabelsTakeAWholeNumberOrSix)
{
    QTemporaryDir tables;
    QDir(tables.path()).mkpath(QStringLiteral("en.lproj"));
    const auto sizeReads = [&](const char* text) {
        QFile file(tables.filePath(QStringLiteral("en.lproj/Localizable.json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonObject{{"history_lable_szie", text}}).toJson());
        file.close();
        Bundle::main().setRoot(tables.path());
        return HistoryPrintView::pointLabelSize();
    };
    EXPECT_DOUBLE_EQ(sizeReads("7"), 7);
    EXPECT_DOUBLE_EQ(sizeReads("7.5"), 6);
    EXPECT_DOUBLE_EQ(sizeReads("small"), 6);
}

TEST_F(HistoryPageTest, WithoutAPersonOrAResultInsideTheListNothingIsDrawn)
{
    PPGResultList list = makeResults(3);
    std::vector<std::unique_ptr<HistoryPrintView>> pages;
    pages.push_back(makePage(list, 0, nullptr));
    pages.push_back(makePage({}, 0));
    pages.push_back(makePage(list, -1));
    pages.push_back(makePage(list, 3));
    for (auto& page : pages)
        EXPECT_EQ(inkPixels(renderPage(*page), QRectF(0, 0, 595, 842)), 0);
    EXPECT_TRUE(analysed.isEmpty());
}

TEST_F(HistoryPageTest, PointLabelsReadBackFromThePdf)
{
    // A reader of the PDF finds each point's label as printed ("High(88)", "高い(88)"), digits
    // and all, and the Han characters as themselves, not as the radicals that look the same.
    struct Case {
        LanguageType language;
        const char* code;
        QStringList printed;   // texts the page's words hold, as a reader searches for them
    };
    const Case cases[] = {
        {LanguageType::ENGLISH, "en", {"High(", "Female"}},
        {LanguageType::KOREAN, "ko", {"여성"}},
        {LanguageType::CHINESE, "zh", {QStringLiteral("高("), QStringLiteral("女")}},
        {LanguageType::JAPANESE, "ja", {QStringLiteral("高い("), QStringLiteral("女性")}},
        {LanguageType::GERMANY, "de", {"Weiblich"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.language);
        PPGResultList list = makeResults(5, {1});
        auto page = makePage(list, 0);
        print(*page, QStringLiteral("history-labels-%1.pdf").arg(QLatin1String(c.code)));
        const auto rows = history::historyRows();
        int labels = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Each word as often as the points carry it: points of one value carry the same
            // label, and one of them left undrawn is missed too.
            const QStringList found = wordsIn(words, onPaper(*page, HistoryPrintLayout::graphBox(i)));
            QStringList carried;
            for (const QString& label : page->graph(rows[i].id).guideLableX)
                carried += label.split(u' ', Qt::SkipEmptyParts);
            labels += int(carried.size());
            for (const QString& word : carried)
                EXPECT_GE(found.count(word), carried.count(word))
                    << rows[i].graphName << ": \"" << word.toStdString() << "\" in " << found.join(u' ').toStdString();
        }
        EXPECT_GT(labels, 50);
        const QString text = joinedText(words);
        for (const QString& printed : c.printed)
            EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << " not in " << text.toStdString();
    }
}

TEST_F(HistoryPageTest, InKoreanTheTitlesAndLabelsAreKorean)
{
    useLanguage(LanguageType::KOREAN);
    settings->noticeMode = NoticeMode::NoticeMODE;
    settings->noticeComment = QStringLiteral("본 결과는 참고용입니다");
    PPGResultList list = makeResults(5, {1, 3});
    auto page = makePage(list, 0);
    print(*page, QStringLiteral("history-ko.pdf"));
    EXPECT_EQ(wordsIn(words, onPaper(*page, HistoryPrintLayout::nameTitle)), QStringList{"이름"});
    EXPECT_EQ(wordsIn(words, onPaper(*page, HistoryPrintLayout::gender)), QStringList{"여성"});
    EXPECT_EQ(wordsIn(words, onPaper(*page, HistoryPrintLayout::age)), QStringList{"44"});
    EXPECT_EQ(wordsIn(words, onPaper(*page, HistoryPrintLayout::rowTitleBox(10))).join(u' '), "평균 심박수");
    EXPECT_EQ(dateWords(*page, 4), (QStringList{"2024-03-20", "09:30(1)"}));
    EXPECT_EQ(wordsIn(words, onPaper(*page, HistoryPrintLayout::notice)), (QStringList{"본", "결과는", "참고용입니다"}));
}

} // namespace
} // namespace tessarin::testing
