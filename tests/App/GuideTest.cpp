// The two PDF guides: each language names its own, the build renders all of them beside the
// executable with text that reads back as printed, the Help menu opens the one of the
// interface language, a missing guide opens nothing, and one the desktop cannot open is told
// with its file.
#include "AppDelegate.h"
#include "AppFonts.h"
#include "Application.h"
#include "CjkRadicals.h"
#include "GuideOpener.h"
#include "ShellTestCase.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

namespace tessarin {
namespace {

class GuideTest : public testing::ShellTestCase {};

QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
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
            EXPECT_FALSE(testing::holdsCjkRadical(pdfText(path))) << path.toStdString();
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
