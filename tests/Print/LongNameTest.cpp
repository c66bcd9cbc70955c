// A long name on the three pages, on every paper the sheet is scaled to: every glyph of it
// stands inside the name's box, smaller or ended with "…", and the captions beside the box
// read as before. The name and the values beside it print at 6 points or more on the paper,
// however small the sheet is scaled there.
#include "ChosenPaper.h"

namespace tessarin::testing {
namespace {

const Paper kPapers[] = {
    kA4,
    {"letter", QPageSize::Letter, QPageLayout::Portrait, {612, 792}},
    {"a5", QPageSize::A5, QPageLayout::Portrait, {420, 595}},             // the sheet at 0.71
    {"a5-landscape", QPageSize::A5, QPageLayout::Landscape, {595, 420}},   // at 0.50: every size raised
    {"a3", QPageSize::A3, QPageLayout::Portrait, {842, 1191}},            // at 1.41: larger
};

// The smallest size a header text prints at on the paper.
constexpr double kSmallestPrintedSize = 6.0;

struct LongName {
    const char* what;
    LanguageType language;
    QString name;
};

const LongName kNames[] = {
    {"latin", LanguageType::GERMANY, QStringLiteral("Anna-Katharina Müller-Lüdenscheidt-Hohenberg")},   // 40 letters
    {"latin-longer", LanguageType::GERMANY, QStringLiteral("Maximilian-Alexander Schwarzenberg-Württemberg-Hohenlohe")},
    {"hangul", LanguageType::KOREAN, QStringLiteral("남궁민수아름다운별빛하늘")},                         // 12 syllables
    {"kanji", LanguageType::JAPANESE, QStringLiteral("伊集院静華梨沙絵莉奈")},                              // 10 kanji
};

// The name as a reader finds it in the PDF: whole, or its beginning and an ellipsis.
void expectNameOrItsBeginning(const QString& read, const QString& name)
{
    if (read == name)
        return;
    ASSERT_TRUE(read.endsWith(QChar(0x2026))) << "read back: " << read.toStdString();
    const QString beginning = read.chopped(1).trimmed();
    EXPECT_FALSE(beginning.isEmpty());
    EXPECT_TRUE(name.startsWith(beginning)) << "read back: " << read.toStdString();
}

class LongNameTest : public PaperPrintTest {};

TEST_F(LongNameTest, EveryGlyphOfALongNameStandsInsideItsBox)
{
    for (const char* kind : {"apg", "hrv", "history"}) {
        for (const Paper& paper : kPapers) {
            for (const LongName& c : kNames) {
                SCOPED_TRACE(std::string(kind) + " on " + paper.name + ", " + c.what);
                useLanguage(c.language);
                auto person = printedPerson();
                person->strName = c.name;
                auto page = makePageOf(QLatin1String(kind), person);
                const QList<PdfWord> words = printOn(
                    *page, paper, QStringLiteral("long-name-%1-%2-%3.pdf").arg(QLatin1String(kind), QLatin1String(paper.name), QLatin1String(c.what)));
                const bool history = std::string_view(kind) == "history";
                const QRectF nameBox = sheetOn(paper.points).mapRect(
                    onPaper(*page, history ? HistoryPrintLayout::name : ReportHeaderLayout::name));
                const QRectF allowed = nameBox.adjusted(-0.25, -0.25, 0.25, 0.25);

                // Every word of the header row that reaches into the name's box stays in it.
                QStringList nameWords;
                for (const PdfWord& word : words) {
                    const bool inRow = word.box.center().y() > nameBox.top() && word.box.center().y() < nameBox.bottom();
                    if (!inRow || word.box.right() <= nameBox.left() || word.box.left() >= nameBox.right())
                        continue;
                    EXPECT_TRUE(allowed.contains(word.box))
                        << word.text.toStdString() << " at " << word.box.left() << ".." << word.box.right()
                        << " past the box " << nameBox.left() << ".." << nameBox.right();
                    nameWords.append(word.text);
                }
                expectNameOrItsBeginning(nameWords.join(u' '), c.name);

                // The name and the values beside it print at 6 points or more, give or take
                // the rounding of the PDF's numbers.
                const std::vector<PageBox> valueBoxes =
                    history
                        ? std::vector{HistoryPrintLayout::name, HistoryPrintLayout::gender, HistoryPrintLayout::age}
                        : std::vector{ReportHeaderLayout::name, ReportHeaderLayout::genderAge, ReportHeaderLayout::date};
                int valueWords = 0;
                for (const PageBox& box : valueBoxes) {
                    const QRectF onSheet = sheetOn(paper.points).mapRect(onPaper(*page, box));
                    for (const PdfWord& word : words) {
                        if (!onSheet.contains(word.box.center()))
                            continue;
                        ++valueWords;
                        EXPECT_GE(printedPointSize(word), kSmallestPrintedSize - 0.001) << word.text.toStdString();
                    }
                }
                EXPECT_GE(valueWords, 3);

                if (history) {
                    const QTransform placement = sheetOn(paper.points);
                    for (const auto& [box, key] : {std::pair{HistoryPrintLayout::nameTitle, "IDS_DTITLE_NAME"},
                                                   std::pair{HistoryPrintLayout::genderTitle, "IDS_DTITLE_GENDER"}})
                        EXPECT_EQ(wordsIn(words, placement.mapRect(onPaper(*page, box))).join(u' '),
                                  localized(QLatin1String(key)));
                }
            }
        }
    }
}

} // namespace
} // namespace tessarin::testing
