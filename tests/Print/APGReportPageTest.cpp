// The APG report as printed: what stands in each box, the type row with its blue column,
// the curves and markers, the scores rounded once, the comment in both modes, a result
// without usable beats, and the same page in Korean.
#include "APGReportPrintView.h"
#include "CommentKeys.h"
#include "PrintBarGraphView.h"
#include "PrintTestSupport.h"
#include "ScrollGraphView.h"

namespace tessarin::testing {
namespace {

// The fixture builds the APG page and prints it to a PDF whose words it keeps. wordsAt then picks
// the words that fall inside a page box. A box is given in page units and mapped onto the printed
// paper by onPaper.
class APGReportPageTest : public PrintTest {
protected:
    // The page gets the fixture's shared settings. The note test switches the comment mode after
    // the page is built and expects the switch to hold, so it relies on the page reading the
    // settings when it prints.
    std::unique_ptr<APGReportPrintView> makePage(std::optional<PPGResult> result = printedApgResult())
    {
        return std::make_unique<APGReportPrintView>(printedPerson(), resultWith(kApgFile, std::move(result)),
                                                    ReportPageFrame::printFrame(), settings);
    }
    // The words come from the most recent print. Calling this before print finds nothing.
    QStringList wordsAt(const APGReportPrintView& page, const PageBox& box) const
    {
        return wordsIn(words, onPaper(page, box));
    }
    void print(APGReportPrintView& page, const QString& name)
    {
        // After each print, `words` is replaced with the words of lastPdf, so boxes are always
        // read from the latest file.
        printToPdf(page, name);
        words = pdfWords(lastPdf);
    }
    static PageBox typeColumn(int i)
    {
        // Column i lies between entries i and i+1 of the bounds, so the seven columns need eight
        // bounds. The top and bottom are shared by the whole type row.
        return {APGReportLayout::typeColumnBounds[std::size_t(i)], APGReportLayout::typeColumnBounds[std::size_t(i) + 1],
                APGReportLayout::typeRowTop, APGReportLayout::typeRowBottom};
    }

    QList<PdfWord> words;
};

TEST_F(APGReportPageTest, EachBoxHoldsItsValue)
{
    auto page = makePage();
    print(*page, QStringLiteral("apg-values-en.pdf"));
    // A PageBox is written as {x1, x2, y1, y2}. This box is x 191..456 and y 237..290, the name in
    // the header.
    EXPECT_EQ(wordsAt(*page, {191, 456, 237, 290}), (QStringList{"Hong", "Gildong"}));
    EXPECT_EQ(wordsAt(*page, {624, 822, 237, 290}), (QStringList{"Female", "/", "44"}));
    EXPECT_EQ(wordsAt(*page, {926, 1149, 237, 290}), (QStringList{"Mar-05-2024", "14:07"}));
    EXPECT_EQ(wordsAt(*page, APGReportLayout::meanHeartRate), QStringList{"71"});
    // The caption shows waveTypeNumber of the type, and for types 0 to 5 that is the type plus
    // one. So "Type 3" follows from type 2, the same type the comment check below passes to
    // GetApgComment.
    EXPECT_EQ(wordsAt(*page, APGReportLayout::waveTypeCaption), (QStringList{"Type", "3"}));
    // One rounding: 52.3 prints 52, 70.6 prints 71; the bars keep the raw scores.
    EXPECT_EQ(wordsAt(*page, APGReportLayout::spScore), QStringList{"52"});
    // The expected numbers check that each score is rounded only once, from the raw value: 70.6
    // prints 71.
    EXPECT_EQ(wordsAt(*page, APGReportLayout::rbvScore), QStringList{"71"});
    EXPECT_DOUBLE_EQ(page->spBar().value, 52.3);
    EXPECT_DOUBLE_EQ(page->rbvBar().value, 70.6);
    // Seven columns of "%2.1f%%"; the eighth share is not printed.
    const QStringList shares{"10.0%", "20.0%", "12.5%", "15.0%", "0.0%", "5.0%", "37.5%"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(wordsAt(*page, typeColumn(i)), QStringList{shares[i]}) << i;
    // The isEmpty check keeps an empty word list from passing the "no 99.0%" check vacuously.
    EXPECT_FALSE(words.isEmpty() || std::any_of(words.begin(), words.end(), [](const PdfWord& w) {
        return w.text == QLatin1String("99.0%");
    }));
    EXPECT_EQ(wordsAt(*page, APGReportLayout::footer), (QStringList{"Vantrell", "Clinic", ":", "02-123-4567"}));
    // The automatic comment: the APG comment alone.
    EXPECT_EQ(wordsAt(*page, APGReportLayout::comment).join(u' '),
              GetApgComment(2, 44).simplified());
}

// For each type, only the matching column is blue. Type -1 colours no column, yet the wave-type
// picture is still drawn.
TEST_F(APGReportPageTest, TheResultsTypeIsBlueAndItsPictureDrawn)
{
    const struct {
        std::int32_t type;
        int blueColumn;   // -1: none
    } cases[] = {{2, 2}, {6, 6}, {-1, -1}};
    for (const auto& c : cases) {
        auto page = makePage(printedApgResult(c.type));
        const QImage image = renderPage(*page);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(countPixels(image, onPaper(*page, typeColumn(i)), Qt::blue, 60) > 0, i == c.blueColumn)
                << "type " << c.type << " column " << i;
        EXPECT_GT(countPixels(image, onPaper(*page, APGReportLayout::waveTypePicture), QColor(0xd9, 0x46, 0x3b)), 20);
        // waveTypeNumber maps types 0..5 to 1..6 and any other type, here -1, to 7.
        EXPECT_EQ(waveTypeNumber(c.type), c.type >= 0 && c.type <= 5 ? c.type + 1 : 7);
    }
}

TEST_F(APGReportPageTest, CurvesAndMarkersAreRefilledAtEveryDrawing)
{
    auto page = makePage();
    // The first rendering is thrown away. If drawing appended to the curves, the second would hold
    // 240 points instead of 120.
    renderPage(*page);
    const QImage image = renderPage(*page);
    for (const ScrollGraphView* graph : {&page->pulseGraph(), &page->accelerationGraph()}) {
        EXPECT_EQ(graph->dataFloats.size(), 120);
        EXPECT_EQ(graph->maxXCount, 120);
        EXPECT_DOUBLE_EQ(graph->lineWidth, 0.5);
        EXPECT_EQ(graph->guideLineX.size(), 6);   // six positions, five labels
        EXPECT_EQ(graph->guideLableX, (QStringList{"a", "b", "c", "d", "e"}));
    }
    const ScrollGraphView& apg = page->accelerationGraph();
    ASSERT_EQ(apg.guideLineY.size(), 1);
    // The APG graph has a single horizontal guide halfway between its y limits. The pulse graph
    // has none.
    EXPECT_DOUBLE_EQ(apg.guideLineY[0], (apg.maxYval + apg.minYval) * 0.5);
    EXPECT_TRUE(page->pulseGraph().guideLineY.isEmpty());
    EXPECT_GT(tintedPixels(image, onPaper(*page, APGReportLayout::ptgGraph), 2), 30);
    EXPECT_GT(tintedPixels(image, onPaper(*page, APGReportLayout::apgGraph), 0), 30);
    // At least 100 pixels of the SP bar's green (within 4) must appear in its box. The no-beats
    // test expects 0.
    EXPECT_GT(countPixels(image, onPaper(*page, APGReportLayout::spGraph), QColor(193, 218, 201), 4), 100);
}

TEST_F(APGReportPageTest, TheTypedNoteReplacesTheCommentAndAnEmptyNoteLeavesTheBoxEmpty)
{
    settings->commentMode = CommentMode::INPUTMODE;
    auto page = makePage();
    QStringList asked;
    // The loader records which result it was asked for, so the test can check it was called once
    // with kApgFile.
    page->loadComment = [&](const PPGResultInfo& result) {
        asked.append(result.filename);
        return QStringLiteral("Typed note line");
    };
    print(*page, QStringLiteral("apg-note.pdf"));
    EXPECT_EQ(wordsAt(*page, APGReportLayout::comment), (QStringList{"Typed", "note", "line"}));
    EXPECT_EQ(asked, QStringList{kApgFile});

    // An empty typed note leaves the box blank. It does not fall back to the automatic comment.
    page->loadComment = [](const PPGResultInfo&) { return QString(); };
    print(*page, QStringLiteral("apg-no-note.pdf"));
    EXPECT_TRUE(wordsAt(*page, APGReportLayout::comment).isEmpty());

    // The mode is switched on the same page. In COMMENTMODE the loader must not be called at all.
    settings->commentMode = CommentMode::COMMENTMODE;
    asked.clear();
    page->loadComment = [&](const PPGResultInfo& result) {
        asked.append(result.filename);
        return QString();
    };
    print(*page, QStringLiteral("apg-automatic.pdf"));
    EXPECT_TRUE(asked.isEmpty());   // the automatic mode reads no note
}

TEST_F(APGReportPageTest, AResultWithoutUsableBeatsPrintsNoValuesAndSaysWhy)
{
    PPGResult noBeats = printedApgResult();
    // Clearing the intervals alone is enough to make the result one without usable beats.
    noBeats.nInterval.clear();
    auto page = makePage(noBeats);
    print(*page, QStringLiteral("apg-no-beats.pdf"));
    EXPECT_TRUE(wordsAt(*page, APGReportLayout::meanHeartRate).isEmpty());
    EXPECT_TRUE(wordsAt(*page, APGReportLayout::waveTypeCaption).isEmpty());
    EXPECT_TRUE(wordsAt(*page, APGReportLayout::spScore).isEmpty());
    EXPECT_TRUE(wordsAt(*page, APGReportLayout::rbvScore).isEmpty());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(wordsAt(*page, typeColumn(i)).isEmpty()) << i;
    EXPECT_EQ(wordsAt(*page, APGReportLayout::comment).join(u' '), noUsableBeatsNotice().simplified());
    EXPECT_EQ(wordsAt(*page, {191, 456, 237, 290}), (QStringList{"Hong", "Gildong"}));   // still the person's page

    const QImage image = renderPage(*page);
    // No beats means no SP bar, no pulse curve and no wave-type picture. Compare these with the
    // counts of the earlier tests.
    EXPECT_EQ(countPixels(image, onPaper(*page, APGReportLayout::spGraph), QColor(193, 218, 201), 4), 0);
    EXPECT_EQ(tintedPixels(image, onPaper(*page, APGReportLayout::ptgGraph), 2), 0);
    EXPECT_EQ(countPixels(image, onPaper(*page, APGReportLayout::waveTypePicture), QColor(0xd9, 0x46, 0x3b)), 0);

    // A typed note still prints, below the notice.
    settings->commentMode = CommentMode::INPUTMODE;
    page->loadComment = [](const PPGResultInfo&) { return QStringLiteral("Finger was cold"); };
    print(*page, QStringLiteral("apg-no-beats-note.pdf"));
    // The note follows the notice, separated by a single space once whitespace is simplified.
    EXPECT_EQ(wordsAt(*page, APGReportLayout::comment).join(u' '),
              noUsableBeatsNotice().simplified() + QStringLiteral(" Finger was cold"));
}

TEST_F(APGReportPageTest, ValuesThatAreNotFiniteLeaveTheirBoxesEmpty)
{
    PPGResult broken = printedApgResult();
    // Each value that is not finite empties only its own box. Column 2 still prints 12.5%, and the
    // SP bar draws nothing.
    broken.mhrt = std::numeric_limits<double>::quiet_NaN();
    broken.dSPScore = std::numeric_limits<double>::infinity();
    broken.dtype[1] = std::numeric_limits<double>::quiet_NaN();
    auto page = makePage(broken);
    print(*page, QStringLiteral("apg-not-finite.pdf"));
    EXPECT_TRUE(wordsAt(*page, APGReportLayout::meanHeartRate).isEmpty());
    EXPECT_TRUE(wordsAt(*page, APGReportLayout::spScore).isEmpty());
    EXPECT_TRUE(wordsAt(*page, typeColumn(1)).isEmpty());
    EXPECT_EQ(wordsAt(*page, typeColumn(2)), QStringList{"12.5%"});
    const QImage image = renderPage(*page);
    EXPECT_EQ(countPixels(image, onPaper(*page, APGReportLayout::spGraph), QColor(193, 218, 201), 4), 0);
}

TEST_F(APGReportPageTest, InKoreanEveryTextIsKoreanAndTheNoticeIsPrinted)
{
    // Korean changes the gender word, the date to year-month-day order and the caption to "3형".
    // NoticeMODE prints the given notice text in its box.
    useLanguage(LanguageType::KOREAN);
    settings->noticeMode = NoticeMode::NoticeMODE;
    settings->noticeComment = QStringLiteral("본 결과는 참고용입니다");
    auto page = makePage();
    print(*page, QStringLiteral("apg-ko.pdf"));
    EXPECT_EQ(wordsAt(*page, {624, 822, 237, 290}), (QStringList{"여성", "/", "44"}));
    EXPECT_EQ(wordsAt(*page, {926, 1149, 237, 290}), (QStringList{"2024-03-05", "14:07"}));
    EXPECT_EQ(wordsAt(*page, APGReportLayout::waveTypeCaption), QStringList{"3형"});
    EXPECT_EQ(wordsAt(*page, APGReportLayout::notice), (QStringList{"본", "결과는", "참고용입니다"}));
    // The comment keeps above the notice's band.
    EXPECT_TRUE(wordsAt(*page, {100, 1143, 1413, 1620}).join(u' ').startsWith(GetApgComment(2, 44).left(10)));
}

} // namespace
} // namespace tessarin::testing
