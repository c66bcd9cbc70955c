// Every page's text reads back as the characters printed, in every language: with the
// installed CJK faces a page reads back "⾼橋" where it shows "高橋" (CjkRadicals.h).
#include "ChosenPaper.h"
#include "CjkRadicals.h"

namespace tessarin::testing {
namespace {

class PageTextTest : public PaperPrintTest {};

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
