// Qt's own dialogs in the program's language: the print dialog and the save panel as Qt draws
// them, read back from their widgets, in every language of the program and back in English;
// and as the start-up leaves them, in a session of another language.
#include "Localize.h"
#include "QtDialogWords.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::platform {
namespace {

using testing::expectQtDialogsIn;
using testing::printDialogWords;

class QtTranslations : public ::testing::Test {
protected:
    // Qt speaks the interface language again, as the start left it for the tests after these.
    void TearDown() override { useQtTranslation(Localize::currentLanguage()); }
};

TEST_F(QtTranslations, TheDialogsQtDrawsSpeakTheProgramsLanguageAndEnglishAgainAfterIt)
{
    for (const char* code : {"ko", "ja", "zh-Hans", "de"}) {
        ASSERT_EQ(useQtTranslation(QString::fromLatin1(code)), QtTranslationOutcome::Loaded) << code;
        expectQtDialogsIn(QString::fromLatin1(code));
    }
    EXPECT_EQ(useQtTranslation(QStringLiteral("en")), QtTranslationOutcome::English);
    expectQtDialogsIn(QStringLiteral("en"));
}

TEST_F(QtTranslations, ALanguageWhoseCatalogueIsMissingKeepsQtsEnglish)
{
    ASSERT_EQ(useQtTranslation(QStringLiteral("de")), QtTranslationOutcome::Loaded);
    QTemporaryDir empty;
    EXPECT_EQ(useQtTranslation(QStringLiteral("ko"), empty.path()), QtTranslationOutcome::Missing);
    EXPECT_TRUE(printDialogWords().contains(QLatin1String("Cancel"))) << "the German catalogue stayed";
    EXPECT_EQ(qtCatalogueLanguage(QStringLiteral("fr")), QString());
}

// What the start-up left, before the test changes anything: Qt speaks the interface language
// the start found (the session's, with no choice stored). Run on its own by the test below, in
// sessions of other languages, and as it is in the session the tests run in.
TEST(QtTranslationsAtStart, QtSpeaksTheLanguageTheStartFound)
{
    const QString language = Localize::currentLanguage();
    if (const QString expected = qEnvironmentVariable("TESSARIN_START_LANGUAGE"); !expected.isEmpty()) {
        ASSERT_EQ(language, expected) << "the session's language";
    }
    expectQtDialogsIn(language);
}

TEST(QtTranslationsAtStart, ASessionInKoreanOrGermanStartsWithQtInIt)
{
    const std::pair<const char*, const char*> sessions[] = {
        {"ko_KR.UTF-8", "ko"}, {"de_DE.UTF-8", "de"}, {"en_US.UTF-8", "en"}};
    for (const auto& [locale, code] : sessions) {
        SCOPED_TRACE(locale);
        QProcess start;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
        environment.insert(QStringLiteral("LANG"), QLatin1String(locale));
        environment.insert(QStringLiteral("TESSARIN_START_LANGUAGE"), QLatin1String(code));
        start.setProcessEnvironment(environment);
        start.setProcessChannelMode(QProcess::MergedChannels);
        start.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=QtTranslationsAtStart.QtSpeaksTheLanguageTheStartFound")});
        ASSERT_TRUE(start.waitForFinished(120'000));
        const QString output = QString::fromLocal8Bit(start.readAll());
        EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

} // namespace
} // namespace tessarin::platform
