// The HRV report as printed: the three numbers, the trend with its three guide lines, the
// thirteen bars with the reference range, the five-line comment, a result without usable
// beats, and the same page in Korean.
#include "CommentKeys.h"
#include "HRVReportPrintView.h"
#include "PrintBarGraphView.h"
#include "PrintTestSupport.h"
#include "ResultValueRules.h"
#include "ScrollGraphView.h"

namespace tessarin::testing {
namespace {

// The upper bound is above the lower one in each pair. LFNorm's 60/40 comes out turned over on the
// PNS bar as 40/60.
engine::_REFRANGE referenceRange()
{
    engine::_REFRANGE r;
    r.TpUpper = 7.0;
    r.TpLower = 6.0;
    r.VlfUpper = 6.5;
    r.VlfLower = 5.5;
    r.LfUpper = 6.2;
    r.LfLower = 5.2;
    r.HfUpper = 6.1;
    r.HfLower = 5.1;
    r.LFNormUpper = 60;
    r.LFNormLower = 40;
    return r;
}

// The same pattern as the APG fixture: build the page, print it, then read the words back box by
// box. The person here is male.
class HRVReportPageTest : public PrintTest {
protected:
    // Passing std::nullopt as the range builds a page with no reference range. The bar test uses
    // it to expect no guide lines.
    std::unique_ptr<HRVReportPrintView> makePage(std::optional<PPGResult> result = printedHrvResult(),
                                                 std::optional<engine::_REFRANGE> range = referenceRange())
    {
        return std::make_unique<HRVReportPrintView>(printedPerson(GanderType::Male), resultWith(kHrvFile, std::move(result)),
                                                    range, ReportPageFrame::printFrame(), settings);
    }
    void print(HRVReportPrintView& page, const QString& name)
    {
        printToPdf(page, name);
        // `words` always holds the latest print, so wordsAt reads the most recent file.
        words = pdfWords(lastPdf);
    }
    QStringList wordsAt(const HRVReportPrintView& page, const PageBox& box) const
    {
        return wordsIn(words, onPaper(page, box));
    }

    QList<PdfWord> words;
};

TEST_F(HRVReportPageTest, NumbersHeaderAndCommentStandInTheirBoxes)
{
    auto page = makePage();
    print(*page, QStringLiteral("hrv-values-en.pdf"));
    EXPECT_EQ(wordsAt(*page, {624, 822, 237, 290}), (QStringList{"Male", "/", "44"}));
    EXPECT_EQ(wordsAt(*page, HRVReportLayout::meanHeartRate), QStringList{"72"});
    EXPECT_EQ(wordsAt(*page, HRVReportLayout::artifact), QStringList{"3"});   // "%d", not the screen's "03"
    EXPECT_EQ(wordsAt(*page, HRVReportLayout::stressScore), QStringList{"62"});
    const PPGResult r = printedHrvResult();
    // The five comments are joined by spaces. Both sides are simplified because the printed words
    // keep no line breaks.
    const QString comment = QStringList{GetMeanHrtComment(r.hrtState), GetTPComment(r.tpState),
                                        GetLFComment(r.lfState), GetRatioComment(r.RatioScore),
                                        GetHrvComment(r.artifact, r.sdnnState, r.psiState, r.msiState, r.minHrt)}
                                .join(u' ');
    EXPECT_EQ(wordsAt(*page, HRVReportLayout::comment).join(u' '), comment.simplified());
}

TEST_F(HRVReportPageTest, TheTrendHasThreeGuideLinesHoweverOftenItIsDrawn)
{
    PPGResult r = printedHrvResult();
    // 60000 divided by each interval in milliseconds gives 75, 60 and 80 beats per minute. Those
    // are the data expected below.
    r.nInterval = {800, 1000, 750};
    r.mhrt = 70;
    auto page = makePage(r);
    renderPage(*page);
    // A second drawing must not add points or guides: there are still 3 points and 3 lines.
    renderPage(*page);
    const ScrollGraphView& trend = page->heartRateGraph();
    EXPECT_EQ(trend.dataFloats, (QList<double>{75, 60, 80}));
    EXPECT_EQ(trend.maxXCount, 3);
    EXPECT_DOUBLE_EQ(trend.maxYval, 140);
    EXPECT_DOUBLE_EQ(trend.minYval, 40);
    ASSERT_EQ(trend.guideLineY.size(), 3);
    // The spread is taken about mhrt, not about the data's mean: (5² + 10² + 10²) / 3 = 75. That
    // places the outer guides at 70 ± √75 ≈ 70 ± 8.66.
    EXPECT_NEAR(trend.guideLineY[0], 70 + std::sqrt(75.0), 1e-9);
    EXPECT_DOUBLE_EQ(trend.guideLineY[1], 70);
    EXPECT_NEAR(trend.guideLineY[2], 70 - std::sqrt(75.0), 1e-9);
    EXPECT_EQ(trend.guideLineYColor, (QList<QColor>{QColor(255, 0, 0), QColor(255, 193, 0), QColor(255, 0, 0)}));
}

TEST_F(HRVReportPageTest, ATrendBeyondItsRangeStaysInsideItsBox)
{
    PPGResult r = printedHrvResult();
    // Both 200 and 24 beats per minute lie outside the graph's 40..140. No tint may appear in the
    // 59 units above the box or the 30 below it.
    r.nInterval = {800, 300, 800, 2500, 800};   // 200 and 24 beats per minute
    auto page = makePage(r);
    const QImage image = renderPage(*page);
    const QRectF box = onPaper(*page, HRVReportLayout::hrvGraph);
    EXPECT_GT(tintedPixels(image, box, 1), 10);
    EXPECT_EQ(tintedPixels(image, QRectF(box.left(), box.top() - 60, box.width(), 59), 1), 0);
    EXPECT_EQ(tintedPixels(image, QRectF(box.left(), box.bottom() + 1, box.width(), 30), 1), 0);
}

TEST_F(HRVReportPageTest, BarsShowTheirValuesOnTheirOwnScales)
{
    auto page = makePage();
    renderPage(*page);
    using B = HRVReportPrintView;
    // The expected value implies the TP bar shows ln 1100. With HF at 0, its bar gets −∞ and draws
    // nothing.
    EXPECT_DOUBLE_EQ(page->bar(B::tpGraph).value, std::log(1100.0));
    EXPECT_EQ(page->bar(B::hfGraph).value, -std::numeric_limits<double>::infinity());   // ln 0: no bar
    EXPECT_DOUBLE_EQ(page->bar(B::snsGraph).value, 55);
    EXPECT_DOUBLE_EQ(page->bar(B::pnsGraph).value, 45);
    EXPECT_DOUBLE_EQ(page->bar(B::hrScoreGraph).value, 20);   // the HF score
    EXPECT_DOUBLE_EQ(page->bar(B::psiGraph).value, 20);
    EXPECT_DOUBLE_EQ(page->bar(B::msiGraph).value, 26);
    EXPECT_DOUBLE_EQ(page->bar(B::sdnnGraph).value, 97);
    const double width = page->boxRect(799, 1148, 1011, 1061).width();
    // The ratio bar's value is a position across the box's own width, not the ratio itself.
    EXPECT_DOUBLE_EQ(page->bar(B::ratioGraph).value, result::balanceBandPosition(230, width));
    // The reference range beside the six spectral bars, the HF share's turned over.
    EXPECT_TRUE(page->bar(B::tpGraph).shouldGuidLine);
    EXPECT_DOUBLE_EQ(page->bar(B::tpGraph).maxGuideLine, 7.0);
    EXPECT_DOUBLE_EQ(page->bar(B::tpGraph).minGuideLine, 6.0);
    // The HF share's guides are the LF-share bounds turned over: 100 − 60 = 40 and 100 − 40 = 60.
    EXPECT_DOUBLE_EQ(page->bar(B::pnsGraph).maxGuideLine, 40);
    EXPECT_DOUBLE_EQ(page->bar(B::pnsGraph).minGuideLine, 60);
    EXPECT_DOUBLE_EQ(page->bar(B::pnsGraph).guideLineWidth, 0.5);
    EXPECT_FALSE(page->bar(B::tpScoreGraph).shouldGuidLine);

    auto withoutRange = makePage(printedHrvResult(), std::nullopt);
    renderPage(*withoutRange);
    // Without a range, every one of the barCount bars has its guide turned off.
    for (int i = 0; i < B::barCount; ++i)
        EXPECT_FALSE(withoutRange->bar(B::Bar(i)).shouldGuidLine) << i;
}

TEST_F(HRVReportPageTest, AResultWithoutUsableBeatsPrintsNoValuesAndSaysWhy)
{
    PPGResult noPower = printedHrvResult();
    // Zero TP, LF and HF power is enough to make the result one without usable beats. All three
    // numbers, the trend and the bars are left out.
    noPower.tp = noPower.lf = noPower.hf = 0;
    auto page = makePage(noPower);
    print(*page, QStringLiteral("hrv-no-beats.pdf"));
    EXPECT_TRUE(wordsAt(*page, HRVReportLayout::meanHeartRate).isEmpty());
    EXPECT_TRUE(wordsAt(*page, HRVReportLayout::artifact).isEmpty());
    EXPECT_TRUE(wordsAt(*page, HRVReportLayout::stressScore).isEmpty());
    EXPECT_EQ(wordsAt(*page, HRVReportLayout::comment).join(u' '), noUsableBeatsNotice().simplified());
    EXPECT_TRUE(page->heartRateGraph().dataFloats.isEmpty());
    const QImage image = renderPage(*page);
    // These two raw boxes must show none of their bar colours, each within 4.
    EXPECT_EQ(countPixels(image, onPaper(*page, {799, 1148, 822, 874}), QColor(230, 199, 198), 4), 0);
    EXPECT_EQ(countPixels(image, onPaper(*page, {137, 195, 824, 1061}), QColor(198, 157, 205), 4), 0);
}

TEST_F(HRVReportPageTest, InKoreanTheHeaderAndTheCommentAreKorean)
{
    useLanguage(LanguageType::KOREAN);
    auto page = makePage();
    print(*page, QStringLiteral("hrv-ko.pdf"));
    EXPECT_EQ(wordsAt(*page, {624, 822, 237, 290}), (QStringList{"남성", "/", "44"}));
    // Only the first 8 characters of the first Korean comment are compared with the start of the
    // printed comment.
    EXPECT_TRUE(wordsAt(*page, HRVReportLayout::comment).join(u' ').startsWith(
        GetMeanHrtComment(2).simplified().left(8)));
}

} // namespace
} // namespace tessarin::testing
