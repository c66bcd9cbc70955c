// A note far too long for the comment box of a report page: it steps down to the smallest
// size and then ends with the last whole line that fits, with an ellipsis; no line of it
// reaches over the box's bottom edge (the notice's top when the notice is printed).
#include "APGReportPrintView.h"
#include "HRVReportPrintView.h"
#include "LongTexts.h"
#include "PrintTestSupport.h"

namespace tessarin::testing {
namespace {

class LongCommentTest : public PrintTest {
protected:
    // The comment's words: those that begin inside the comment area, wherever they end.
    static QList<PdfWord> commentWords(const QList<PdfWord>& words, const QRectF& area)
    {
        QList<PdfWord> found;
        for (const PdfWord& w : words)
            if (w.box.center().x() > area.left() && w.box.center().x() < area.right() && w.box.top() >= area.top() - 1
                && w.box.top() < area.bottom() - 2)
                found.append(w);
        return found;
    }
};

TEST_F(LongCommentTest, ALongNoteEndsOnTheLastWholeLineThatFits)
{
    const struct {
        const char* name;
        LanguageType language;
        const char* sentence;
    } notes[] = {
        {"ko", LanguageType::KOREAN, "오늘은 측정 전에 십 분 동안 안정을 취했고 손가락이 조금 차가웠습니다. "},
        {"en", LanguageType::ENGLISH, "The person rested for ten minutes before the recording; the finger was a little cold. "},
    };
    for (const auto& n : notes) {
        for (const char* kind : {"apg", "hrv"}) {
            SCOPED_TRACE(std::string(kind) + " " + n.name);
            useLanguage(n.language);
            settings->commentMode = CommentMode::INPUTMODE;
            // In Korean the notice is printed too, and the comment keeps above it.
            settings->noticeMode = n.language == LanguageType::KOREAN ? NoticeMode::NoticeMODE : NoticeMode::COMMENTMODE;
            settings->noticeComment = QStringLiteral("본 결과는 참고용입니다");
            const QString note = repeatedTo(QString::fromUtf8(n.sentence), 3000);
            ASSERT_EQ(note.size(), 3000);
            const auto loadNote = [&](const PPGResultInfo&) { return note; };

            std::unique_ptr<ReportPageFrame> page;
            PageBox area;
            if (kind == std::string("apg")) {
                auto apg = std::make_unique<APGReportPrintView>(printedPerson(), resultWith(kApgFile, printedApgResult()),
                                                                ReportPageFrame::printFrame(), settings);
                apg->loadComment = loadNote;
                area = APGReportLayout::comment;
                if (n.language == LanguageType::KOREAN)
                    area.y2 = APGReportLayout::notice.y1;
                page = std::move(apg);
            } else {
                auto hrv = std::make_unique<HRVReportPrintView>(printedPerson(), resultWith(kHrvFile, printedHrvResult()),
                                                                std::nullopt, ReportPageFrame::printFrame(), settings);
                hrv->loadComment = loadNote;
                area = HRVReportLayout::comment;
                if (n.language == LanguageType::KOREAN)
                    area.y2 = HRVReportLayout::notice.y1;
                page = std::move(hrv);
            }
            printToPdf(*page, QStringLiteral("long-note-%1-%2.pdf").arg(QLatin1String(kind), QLatin1String(n.name)));
            const QRectF onSheet = onPaper(*page, area);
            const QList<PdfWord> words = commentWords(pdfWords(lastPdf), onSheet);

            ASSERT_GT(words.size(), 100);   // the box is full
            for (const PdfWord& w : words)
                EXPECT_LE(w.box.bottom(), onSheet.bottom() + 0.5)
                    << "\"" << w.text.toStdString() << "\" reaches " << w.box.bottom() - onSheet.bottom()
                    << " pt below the box";
            const auto last = std::max_element(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
                return std::pair(a.box.top(), a.box.left()) < std::pair(b.box.top(), b.box.left());
            });
            EXPECT_TRUE(last->text.endsWith(QChar(0x2026))) << last->text.toStdString();
            if (n.language == LanguageType::KOREAN) {
                EXPECT_EQ(wordsIn(pdfWords(lastPdf), onPaper(*page, APGReportLayout::notice)),
                          (QStringList{"본", "결과는", "참고용입니다"}));
            }
        }
    }
}

} // namespace
} // namespace tessarin::testing
