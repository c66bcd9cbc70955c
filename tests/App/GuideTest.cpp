// The two PDF guides: each language names its own, the build renders all of them beside the
// executable with text that reads back as their sources say it, the Help menu opens the one
// of the interface language, a missing guide opens nothing, and one the desktop cannot open
// is told with its file.
#include "AppDelegate.h"
#include "AppFonts.h"
#include "Application.h"
#include "CjkRadicals.h"
#include "GuideOpener.h"
#include "PdfText.h"
#include "ShellTestCase.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>

namespace tessarin {
namespace {

class GuideTest : public testing::ShellTestCase {};

// The guide's text as a reader of its source finds it: the Markdown read by Qt's importer.
QString sourceText(const QString& markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown);
    return document.toPlainText();
}

// The PDF's text without the number the print sets at the foot of each page.
QString textWithoutPageNumbers(const QString& pdf)
{
    QStringList kept;
    const QStringList pages = pdf.split(u'\f');
    for (qsizetype page = 0; page < pages.size(); ++page) {
        QStringList lines = pages[page].split(u'\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        if (!lines.isEmpty() && lines.last().trimmed() == QString::number(page + 1))
            lines.removeLast();
        kept += lines;
    }
    return kept.join(u'\n');
}

// The characters that print, without the spaces and line ends, which the page's width sets,
// and without the format characters, which draw nothing.
QString printedCharacters(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            kept.append(c);
    return kept;
}

QStringList matches(const QString& text, const QString& pattern, int group = 0)
{
    QStringList found;
    const QRegularExpression expression(pattern);
    for (auto it = expression.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(group));
    return found;
}

// Where two texts part, with what each has there.
std::string firstDifference(const QString& expected, const QString& actual)
{
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(at - 20, 0);
    return QStringLiteral("at %1: the source has \"%2\", the PDF \"%3\"")
        .arg(at)
        .arg(expected.mid(from, at - from + 20), actual.mid(from, at - from + 20))
        .toStdString();
}

// Every guide of every language gives back what its source says: each digit run in its
// place ("HRV, 3 or 5 minutes", not "HRV, or minutes"), each command on one line as typed
// (not "--setdelete-password"), and every other character as itself, not a lookalike.
TEST_F(GuideTest, EveryGuideReadsBackAsItsSourceText)
{
    platform::GuideOpener guides(urls, {TESSARIN_GUIDES_DIR});
    for (const QString code : {"ko", "en", "zh-Hans", "ja", "de"}) {
        useLanguage(code);
        for (const char* key : {kReadingGuideKey, kUserManualKey}) {
            SCOPED_TRACE(code.toStdString() + " " + key);
            QFile source(QStringLiteral(TESSARIN_GUIDE_SOURCES "/%1/%2.md").arg(code, QLatin1String(key)));
            ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << source.fileName().toStdString();
            const QString markdown = QString::fromUtf8(source.readAll());
            const QString expected = sourceText(markdown);
            const QString read = textWithoutPageNumbers(testing::pdfText(guides.guidePath(localized(QLatin1String(key)))));

            const QString digits = QStringLiteral("\\p{Nd}+");
            EXPECT_EQ(matches(read, digits).join(u' ').toStdString(), matches(expected, digits).join(u' ').toStdString());
            const QStringList lines = read.split(u'\n');
            for (const QString& command : matches(markdown, QStringLiteral("`([^`\n]+)`"), 1))
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(command); }))
                    << command.toStdString() << " is not on one line of:\n" << read.toStdString();
            const QString expectedCharacters = printedCharacters(expected);
            const QString readCharacters = printedCharacters(read);
            EXPECT_TRUE(readCharacters == expectedCharacters) << firstDifference(expectedCharacters, readCharacters);
        }
    }
}

TEST_F(GuideTest, EveryLanguageHasBothGuidesRenderedAsPdf)
{
    platform::GuideOpener guides(urls, {TESSARIN_GUIDES_DIR});
    QStringList names;
    for (const QString code : {"ko", "en", "zh-Hans", "ja", "de"}) {
        useLanguage(code);
        for (const char* key : {kReadingGuideKey, kUserManualKey}) {
            const QString name = localized(QLatin1String(key));
            names.append(name);
            const QString path = guides.guidePath(name);
            ASSERT_FALSE(path.isEmpty()) << code.toStdString() << " " << key << " " << name.toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.read(5).startsWith("%PDF-")) << path.toStdString();
            EXPECT_GT(QFileInfo(path).size(), 10000) << path.toStdString();
            EXPECT_FALSE(testing::holdsCjkRadical(testing::pdfText(path))) << path.toStdString();
        }
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 10);
}

TEST_F(GuideTest, TheHelpMenuOpensTheGuideOfTheInterfaceLanguage)
{
    useLanguage("de");
    Application application(services());
    application.delegate().readingGuideAction()->trigger();
    application.delegate().userManualAction()->trigger();
    ASSERT_EQ(urls.opened.size(), 2u);
    EXPECT_EQ(QFileInfo(urls.opened[0].toLocalFile()).fileName(), "reading_guide_de.pdf");
    EXPECT_EQ(QFileInfo(urls.opened[1].toLocalFile()).fileName(), "op_manual_de.pdf");
    EXPECT_TRUE(urls.opened[0].isLocalFile());
    EXPECT_EQ(application.delegate().userManualAction()->text(), "Bedienungsanleitung");

    useLanguage("ja");   // the menu follows a change of language
    EXPECT_EQ(application.delegate().userManualAction()->text(), QString::fromUtf8("取扱説明書"));
}

TEST_F(GuideTest, AMissingGuideOpensNothing)
{
    ShellServices shell = services();
    shell.guideFolders = {QDir::homePath() + "/no-guides-here"};
    Application application(shell);
    application.delegate().showReadingGuide();
    application.delegate().showUserManual();
    EXPECT_TRUE(urls.opened.empty());

    platform::GuideOpener guides(urls, {TESSARIN_GUIDES_DIR});
    for (const QString& name : {QString(), QString("../guides/op_manual_en"), QString("op_manual_en.pdf"),
                                QString("/etc/passwd"), QString("..")})
        EXPECT_EQ(guides.openGuide(name).outcome, platform::GuideOpening::Outcome::Missing) << name.toStdString();
    EXPECT_TRUE(urls.opened.empty());
    EXPECT_TRUE(alerts.shown().empty()) << "a missing guide is not told";
}

// A desktop with no program for PDF files: the operator is told where the guide is, in the
// interface language, to open it by hand.
TEST_F(GuideTest, AGuideTheDesktopCannotOpenIsToldWithItsFile)
{
    urls.opens = false;
    Application application(services());
    for (const QString code : {"en", "ko"}) {
        useLanguage(code);
        application.delegate().userManualAction()->trigger();
    }
    ASSERT_EQ(urls.opened.size(), 2u);
    ASSERT_EQ(alerts.shown().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const QString path = urls.opened[i].toLocalFile();
        EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
        EXPECT_EQ(alerts.shown()[i].informativeText, QDir::toNativeSeparators(path));
        EXPECT_EQ(alerts.shown()[i].buttonTitles, QStringList{"OK"});
    }
    EXPECT_EQ(QFileInfo(alerts.shown()[1].informativeText).fileName(), "op_manual_ko.pdf");
    EXPECT_EQ(alerts.shown()[0].messageText,
              "The guide could not be opened. You can open this file with a PDF viewer yourself:");
    EXPECT_EQ(alerts.shown()[1].messageText, QString::fromUtf8("안내서를 열지 못했습니다. 다음 파일을 PDF 뷰어로 직접 열어 주십시오."));

    urls.opens = true;   // opened: nothing to tell
    application.delegate().readingGuideAction()->trigger();
    EXPECT_EQ(urls.opened.size(), 3u);
    EXPECT_EQ(alerts.shown().size(), 2u);
}

TEST(AppFontsTest, EachLanguageDrawsWithItsOwnCjkCut)
{
    EXPECT_EQ(interfaceFontFamilies("ko").front(), "Noto Sans CJK KR");
    EXPECT_EQ(interfaceFontFamilies("zh-Hans").front(), "Noto Sans CJK SC");
    EXPECT_EQ(interfaceFontFamilies("ja").front(), "Noto Sans CJK JP");
    EXPECT_EQ(interfaceFontFamilies("de").front(), "Noto Sans CJK KR");
    for (const QString code : {"ko", "en", "zh-Hans", "ja", "de"})
        EXPECT_EQ(interfaceFontFamilies(code).size(), 3) << code.toStdString();
}

TEST(AppFontsTest, TheInstalledNotoCjkFontsAreFound)
{
    ASSERT_TRUE(QFileInfo::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"))
        << "fonts-noto-cjk is not installed (the test command installs it)";
    EXPECT_TRUE(ensureCjkFonts());
    EXPECT_TRUE(QFontDatabase::families().contains("Noto Sans CJK JP"));
}

// The start-up has loaded the build's copies over the installed faces: each cut draws the
// ideographs and no longer the radicals, which the installed faces draw with the same glyphs.
TEST(AppFontsTest, TheCutsDrawTheIdeographsButNotTheRadicals)
{
    for (const QString family : {"Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans CJK JP"}) {
        for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
            QFont font(family);
            font.setWeight(weight);
            const QRawFont face = QRawFont::fromFont(font);
            ASSERT_TRUE(face.isValid()) << family.toStdString();
            EXPECT_EQ(face.familyName(), family);
            for (const char32_t ideograph : {U'高', U'女', U'心', U'氏', U'一'})
                EXPECT_TRUE(face.supportsCharacter(ideograph)) << family.toStdString() << " " << std::uint32_t(ideograph);
            for (const char32_t radical : {U'⾼', U'⼥', U'⼼', U'⽒', U'⼀', U'⺀'})
                EXPECT_FALSE(face.supportsCharacter(radical)) << family.toStdString() << " " << std::uint32_t(radical);
        }
    }
}

TEST(AppFontsTest, AFolderWithoutTheCopiesLoadsNothing)
{
    QTemporaryDir empty;
    EXPECT_EQ(loadCjkFontCopies({empty.path(), empty.filePath(QStringLiteral("missing"))}).outcome,
              CjkFontCopies::Outcome::NotFound);
}

} // namespace
} // namespace tessarin
