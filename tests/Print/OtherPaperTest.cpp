// The three pages on the paper the operator chooses in the print dialog: A4 landscape, US
// Letter and A5 each print one sheet of that paper with the whole page on it, scaled to fit
// and centred, its comment and footer inside the sheet; A4 portrait is the page unscaled.
#include "ChosenPaper.h"

namespace tessarin::testing {
namespace {

const Paper kPapers[] = {
    {"a4-landscape", QPageSize::A4, QPageLayout::Landscape, {842, 595}},
    {"letter", QPageSize::Letter, QPageLayout::Portrait, {612, 792}},
    {"a5", QPageSize::A5, QPageLayout::Portrait, {420, 595}},
};

const QString kNote = QStringLiteral("Rested ten minutes before the recording");

class OtherPaperTest : public PaperPrintTest {
protected:
    OtherPaperTest() { settings->commentMode = CommentMode::INPUTMODE; }

    std::unique_ptr<ReportPageFrame> makePage(const QString& kind)
    {
        std::unique_ptr<ReportPageFrame> page = makePageOf(kind, printedPerson());
        if (auto* apg = dynamic_cast<APGReportPrintView*>(page.get()))
            apg->loadComment = [](const PPGResultInfo&) { return kNote; };
        if (auto* hrv = dynamic_cast<HRVReportPrintView*>(page.get()))
            hrv->loadComment = [](const PPGResultInfo&) { return kNote; };
        return page;
    }
};

TEST_F(OtherPaperTest, EveryPagePrintsWholeOnTheChosenPaper)
{
    for (const char* kind : {"apg", "hrv", "history"}) {
        for (const Paper& paper : kPapers) {
            SCOPED_TRACE(std::string(kind) + " on " + paper.name);
            auto page = makePage(QLatin1String(kind));
            const QList<PdfWord> words =
                printOn(*page, paper, QStringLiteral("%1-%2.pdf").arg(QLatin1String(kind), QLatin1String(paper.name)));
            ASSERT_GT(words.size(), 10);
            const QRectF sheet(QPointF(0, 0), paper.points);
            for (const PdfWord& word : words)
                EXPECT_TRUE(sheet.contains(word.box)) << word.text.toStdString() << " off the paper";

            const QTransform placement = sheetOn(paper.points);
            const std::string which(kind);
            const PageBox footer = which == "history" ? HistoryPrintLayout::footer
                                   : which == "apg"   ? APGReportLayout::footer
                                                      : HRVReportLayout::footer;
            EXPECT_EQ(wordsIn(words, placement.mapRect(onPaper(*page, footer))),
                      (QStringList{"Vantrell", "Clinic", ":", "02-123-4567"}));
            if (which == "history")
                continue;
            const PageBox comment = which == "apg" ? APGReportLayout::comment : HRVReportLayout::comment;
            EXPECT_EQ(wordsIn(words, placement.mapRect(onPaper(*page, comment))).join(u' '), kNote);
        }
    }
}

TEST_F(OtherPaperTest, TheSheetIsScaledToThePrintableAreaAndCentredThere)
{
    const struct {
        QRectF printable;
        double scale;
        QPointF corner;
    } cases[] = {
        {{0, 0, 595, 842}, 1, {0, 0}},                             // A4 portrait: as laid out
        {{0, 0, 842, 595}, 595.0 / 842, {(842 - 595 * 595.0 / 842) / 2, 0}},   // A4 landscape
        {{0, 0, 612, 792}, 792.0 / 842, {(612 - 595 * 792.0 / 842) / 2, 0}},   // Letter
        {{0, 0, 420, 595}, 420.0 / 595, {0, (595 - 842 * 420.0 / 595) / 2}},   // A5
        {{0, 0, 1191, 1684}, 1684.0 / 842, {(1191 - 595 * 2.0) / 2, 0}},      // A2: larger
        {{36, 36, 523, 770}, 523.0 / 595, {36, 36 + (770 - 842 * 523.0 / 595) / 2}},   // A4 with margins
    };
    for (const auto& c : cases) {
        const std::optional<QTransform> placement = reportSheetPlacement(c.printable);
        ASSERT_TRUE(placement);
        EXPECT_NEAR(placement->m11(), c.scale, 1e-9);
        EXPECT_NEAR(placement->m22(), c.scale, 1e-9);
        EXPECT_NEAR(placement->dx(), c.corner.x(), 1e-9);
        EXPECT_NEAR(placement->dy(), c.corner.y(), 1e-9);
    }
    EXPECT_TRUE(reportSheetPlacement({0, 0, 595, 842})->isIdentity());
    // Margins that leave no paper: nothing can be printed, and the job says so.
    EXPECT_FALSE(reportSheetPlacement({10, 10, 0, 842}));
    EXPECT_FALSE(reportSheetPlacement({}));
}

} // namespace
} // namespace tessarin::testing
