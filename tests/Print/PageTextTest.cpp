// Every page's text reads back as the characters printed, in every language: each character
// the page draws (names, values, the string tables' texts, a typed note) comes out of
// pdftotext as itself, none lost and none a lookalike. With the installed CJK faces a page
// read back "⾼橋" where it shows "高橋" (CjkRadicals.h), and the Japanese cut names the
// glyphs of "・" and "～" after U+2027 and U+301C. What the report backgrounds print reads back
// too, each word where its template puts it and as the string tables spell it: QSvgRenderer
// draws an SVG's words as outlines, which left a report's title and labels out of its text.
#include "ChosenPaper.h"
#include "CjkRadicals.h"
#include "PageTextRecording.h"
#include "PdfText.h"
#include "ReportTemplates.h"

#include <QRegularExpression>

#include <map>

namespace tessarin::testing {
namespace {

class PageTextTest : public PaperPrintTest {};

// Without the format characters, which draw nothing (the word joiners that keep a hyphenated
// word on one line).
QString printed(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Format)
            kept.append(c);
    return kept;
}

// The characters of `text` that print, but its spaces, each with the times it stands there.
std::map<char32_t, int> characterCounts(const QString& text)
{
    std::map<char32_t, int> counts;
    for (const char32_t c : printed(text).toUcs4())
        if (!QChar::isSpace(c))
            ++counts[c];
    return counts;
}

QString codePoint(char32_t c)
{
    return QStringLiteral("U+%1 %2").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'), QString::fromUcs4(&c, 1));
}

// Empty when `read` holds the characters of `drawn` as many times each; else what differs.
QString differences(const QStringList& drawn, const QString& read)
{
    const std::map<char32_t, int> expected = characterCounts(drawn.join(QString()));
    const std::map<char32_t, int> found = characterCounts(read);
    QStringList told;
    for (const auto& [c, count] : expected) {
        const auto it = found.find(c);
        const int got = it == found.end() ? 0 : it->second;
        if (got != count) {
            const QStringList where = drawn.filter(QString::fromUcs4(&c, 1));
            told.append(QStringLiteral("%1 drawn %2 times, read %3, in: \"%4\"")
                            .arg(codePoint(c)).arg(count).arg(got).arg(printed(where.mid(0, 3).join(QStringLiteral("\", \"")))));
        }
    }
    for (const auto& [c, count] : found)
        if (!expected.count(c))
            told.append(QStringLiteral("%1 read %2 times, never drawn").arg(codePoint(c)).arg(count));
    return told.join(QStringLiteral("\n"));
}

void setNote(ReportPageFrame& page, const QString& note)
{
    const auto load = [note](const PPGResultInfo&) { return note; };
    if (auto* apg = dynamic_cast<APGReportPrintView*>(&page))
        apg->loadComment = load;
    else if (auto* hrv = dynamic_cast<HRVReportPrintView*>(&page))
        hrv->loadComment = load;
}

struct Language {
    LanguageType language;
    const char* code;
    QString name;
    QString note;   // typed by the operator
};

const Language kLanguages[] = {
    {LanguageType::KOREAN, "ko", QStringLiteral("김민준"), QStringLiteral("복약 후 재측정 – 45초 뒤, 0.04~0.15 Hz (LF/HF 1.6)")},
    // Lines of hyphenated words, which the layout would end at a hyphen.
    {LanguageType::ENGLISH, "en", QStringLiteral("Anna-Lena O'Brien"),
     QStringLiteral("Measure again at the follow-up visit, 3–5 min, 0.04–0.15 Hz; ")
         + QStringLiteral("blood-pressure self-monitoring ").repeated(8) + QStringLiteral("review")},
    {LanguageType::CHINESE, "zh", QStringLiteral("约翰·史密斯"), QStringLiteral("服用胶囊后复测：45 秒、0.04～0.15 Hz（LF/HF 1.6）")},
    {LanguageType::JAPANESE, "ja", QStringLiteral("ジョン・スミス"), QStringLiteral("服薬後に再測定・45 秒、0～0.4 Hz（LF/HF 1.6）")},
    {LanguageType::GERMANY, "de", QStringLiteral("Jürgen Weiß-Müller"),
     QStringLiteral("Kontrolle nach 3–5 Min., 0,04–0,15 Hz: ")
         + QStringLiteral("Langzeit-Blutdruckmessung Blutdruck-Selbstkontrolle ").repeated(4) + QStringLiteral("im Sitzen")},
};

TEST_F(PageTextTest, EveryPageReadsBackTheCharactersItDraws)
{
    for (const Language& l : kLanguages) {
        for (const char* kind : {"apg", "hrv", "history"}) {
            for (const bool typedNote : {false, true}) {
                if (typedNote && QLatin1String(kind) == QLatin1String("history"))
                    continue;   // no comment slot
                const QString name =
                    QStringLiteral("read-back-%1-%2%3.pdf").arg(QLatin1String(kind), QLatin1String(l.code), typedNote ? "-note" : "");
                SCOPED_TRACE(name.toStdString());
                useLanguage(l.language);
                settings->commentMode = typedNote ? CommentMode::INPUTMODE : CommentMode::COMMENTMODE;
                auto person = printedPerson();
                person->strName = l.name;
                auto page = makePageOf(QLatin1String(kind), person);
                if (typedNote)
                    setNote(*page, l.note);
                const QStringList drawn = textsDrawn(*page);
                ASSERT_TRUE(printed(drawn.join(QString())).contains(l.name));
                printOn(*page, kA4, name);
                const QString read = pdfText(lastPdf);
                const QString told = differences(drawn, read);
                EXPECT_TRUE(told.isEmpty()) << told.toStdString() << "\nread back:\n" << read.toStdString();
            }
        }
    }
}

// A note that holds both characters of each glyph the CJK cuts share (the one text writes and
// its lookalike, which the cuts leave out and another face draws), in every language's cut.
TEST_F(PageTextTest, BothCharactersOfAGlyphTheCutsShareReadBackAsThemselves)
{
    const QString note = QStringLiteral("3\u20135 3\u20125, \u30FB\u2027\u00B7\u2022, 0\uFF5E4 0\u301C4, \u2018a\u2019 \u02BBa, "
                                        "\u3000\u2003\u3008\u2329\u3009\u232A \uFF0F\u2215 \uFF40\u2035, \u80F6\u3B35");
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.code);
        useLanguage(l.language);
        settings->commentMode = CommentMode::INPUTMODE;
        auto page = makePageOf(QStringLiteral("apg"), printedPerson());
        setNote(*page, note);
        const QStringList drawn = textsDrawn(*page);
        printOn(*page, kA4, QStringLiteral("shared-glyphs-%1.pdf").arg(QLatin1String(l.code)));
        const QString told = differences(drawn, pdfText(lastPdf));
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    }
}

QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

// The box of the reference page that the words of `text` stand in as the build set them:
// from its anchor across its room (a size per letter where it has none), from a size above
// its baseline to below its descenders, and taller by the line the build may add (two lines
// are centred on the one line's baseline, 1.2 sizes apart). No larger, so that a neighbouring
// caption, the same word elsewhere on the page and a value the page draws stand outside it.
PageBox placeOf(const TemplateText& text)
{
    const double width = text.room.value_or(double(text.words.size()) * text.size);
    double left = text.anchor.x();
    if (text.alignment == Qt::AlignHCenter)
        left -= width / 2;
    else if (text.alignment == Qt::AlignRight)
        left -= width;
    const double spread = (text.lines - 1) * 0.6 * text.size;
    const double margin = text.size / 4;
    return {left - margin, left + width + margin, text.anchor.y() - spread - text.size,
            text.anchor.y() + spread + 0.3 * text.size};
}

TEST_F(PageTextTest, EveryWordOfAReportBackgroundReadsBackWhereItStands)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    for (const Language& l : kLanguages) {
        for (const char* kind : {"apg", "hrv"}) {
            SCOPED_TRACE(std::string(kind) + " in " + l.code);
            useLanguage(l.language);
            const std::vector<TemplateText> expected =
                templateTexts(QStringLiteral("print_%1").arg(QLatin1String(kind)), tableCode(l.language));
            ASSERT_GT(expected.size(), 20u);
            auto page = makePageOf(QLatin1String(kind), printedPerson());
            const QList<PdfWord> words =
                printOn(*page, kA4, QStringLiteral("background-%1-%2.pdf").arg(QLatin1String(kind), QLatin1String(l.code)));
            // Every title, label, caption and axis value whole at its own place, in the
            // characters printed, and nothing else there: one that is not drawn is missed even
            // where the same word stands elsewhere on the page ("LF" in "LF power", "0" on
            // another axis). A caption set in two lines reads back as its two lines, one after
            // the other; an axis value is a word of its own.
            for (const TemplateText& text : expected) {
                const QStringList there = wordsIn(words, onPaper(*page, placeOf(text)));
                const bool found = number.match(text.words).hasMatch() ? there == QStringList{text.words}
                                                                       : withoutSpaces(there.join(QString())) == withoutSpaces(text.words);
                EXPECT_TRUE(found) << "\"" << text.words.toStdString() << "\" at " << text.anchor.x() << ", " << text.anchor.y()
                                   << " reads \"" << there.join(u' ').toStdString() << "\" there";
            }
        }
    }
}

TEST_F(PageTextTest, NoPageReadsBackARadicalItDidNotPrint)
{
    struct Case {
        LanguageType language;
        const char* code;
        QString name;
    };
    const Case cases[] = {
        {LanguageType::KOREAN, "ko", QStringLiteral("김민준")},
        {LanguageType::ENGLISH, "en", QStringLiteral("Anna Schmidt")},
        {LanguageType::CHINESE, "zh", QStringLiteral("王秀英")},
        {LanguageType::JAPANESE, "ja", QStringLiteral("高橋美咲")},
        {LanguageType::GERMANY, "de", QStringLiteral("Jürgen Weiß")},
    };
    for (const Case& c : cases) {
        for (const char* kind : {"apg", "hrv", "history"}) {
            SCOPED_TRACE(std::string(kind) + " in " + c.code);
            useLanguage(c.language);
            auto person = printedPerson();
            person->strName = c.name;
            auto page = makePageOf(QLatin1String(kind), person);
            const QList<PdfWord> words =
                printOn(*page, kA4, QStringLiteral("page-text-%1-%2.pdf").arg(QLatin1String(kind), QLatin1String(c.code)));
            ASSERT_FALSE(words.isEmpty());
            const QString text = joinedText(words);
            EXPECT_FALSE(holdsCjkRadical(text)) << text.toStdString();
            EXPECT_TRUE(text.contains(c.name)) << text.toStdString();
        }
    }
}

} // namespace
} // namespace tessarin::testing
