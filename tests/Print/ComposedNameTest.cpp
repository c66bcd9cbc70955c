// A name typed with separate accent marks prints as its composed form does, on every page and
// in every language: the same ink, each mark on its letter, and a page text that reads back
// the name, not "Ańh" and "Tuyê ́t". What is stored stays as typed.
#include "ChosenPaper.h"

namespace tessarin::testing {
namespace {

const QString kComposed = QStringLiteral("Nguyễn Thị Ánh Tuyết");
// As some systems hand it over: each letter followed by its marks, U+0301, U+0302, U+0303
// and U+0323.
const QString kDecomposed = QStringLiteral("Nguye\u0302\u0303n Thi\u0323 A\u0301nh Tuye\u0302\u0301t");

class ComposedNameTest : public PaperPrintTest {
protected:
    // The name's box of the page of `kind` for a person of `name`, drawn as the printer draws.
    QImage nameBoxImage(const QString& kind, const QString& name) const
    {
        auto person = printedPerson();
        person->strName = name;
        auto page = makePageOf(kind, person);
        // The box alone: the background's captions around it do not come out in the same
        // shades at every drawing.
        return renderPage(*page).copy(onPaper(*page, nameBoxOf(kind)).toAlignedRect());
    }

    static PageBox nameBoxOf(const QString& kind)
    {
        return kind == QLatin1String("history") ? HistoryPrintLayout::name : ReportHeaderLayout::name;
    }
};

TEST_F(ComposedNameTest, ANameWithSeparateMarksPrintsAsItsComposedForm)
{
    ASSERT_NE(kDecomposed, kComposed);
    ASSERT_EQ(kDecomposed.normalized(QString::NormalizationForm_C), kComposed);
    const struct {
        LanguageType language;
        const char* code;
    } languages[] = {
        {LanguageType::GERMANY, "de"}, {LanguageType::KOREAN, "ko"},   {LanguageType::ENGLISH, "en"},
        {LanguageType::CHINESE, "zh"}, {LanguageType::JAPANESE, "ja"},
    };
    for (const auto& l : languages) {
        for (const char* kind : {"apg", "hrv", "history"}) {
            SCOPED_TRACE(std::string(kind) + " in " + l.code);
            useLanguage(l.language);
            const QString which = QLatin1String(kind);
            const QImage typed = nameBoxImage(which, kDecomposed);
            EXPECT_GT(inkPixels(typed, typed.rect()), 100);
            EXPECT_TRUE(typed == nameBoxImage(which, kComposed)) << "the marks stand apart from their letters";

            auto person = printedPerson();
            person->strName = kDecomposed;
            auto page = makePageOf(which, person);
            const QList<PdfWord> words =
                printOn(*page, kA4, QStringLiteral("composed-name-%1-%2.pdf").arg(which, QLatin1String(l.code)));
            const QString read = wordsIn(words, onPaper(*page, nameBoxOf(which))).join(u' ');
            EXPECT_TRUE(read == kComposed || read == kDecomposed) << "read back: " << read.toStdString();
            EXPECT_EQ(person->strName, kDecomposed);
        }
    }
}

} // namespace
} // namespace tessarin::testing
