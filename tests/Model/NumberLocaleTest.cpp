// The start's locale rule, as the start-up that the program and the tests' main share applies
// it (ProcessStartUp.h): numbers in "C",
// everything else as the session chose; and the scope that keeps a fixed text's numbers in
// "C" where the process's numbers are German.
#include "CommaLocale.h"
#include "NumberLocale.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tessarin {
namespace {

// The locale of the session that a test below starts this suite in.
constexpr char kSessionLocale[] = "TESSARIN_SESSION_LOCALE";

std::string printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TEST(NumberLocale, AfterTheStartNumbersHaveADecimalPoint)
{
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(printed(0.0257), "0.03");
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
    // Everything else stays the session's: the system's messages speak its language.
    const QByteArray session = qgetenv(kSessionLocale);
    if (!session.isEmpty()) {
        EXPECT_EQ(std::string(std::setlocale(LC_MESSAGES, nullptr)), session.toStdString());
        EXPECT_EQ(std::string(std::setlocale(LC_TIME, nullptr)), session.toStdString());
    }
}

// Qt moves the process to the session's locale when the application object is made: this
// suite started again in a German session must come out of its start as the test above says.
TEST(NumberLocale, AGermanSessionStartsWithTheSameNumbers)
{
    {
        testing::CommaLocale comma;
        ASSERT_TRUE(comma.active()) << testing::CommaLocale::kMissing;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(testing::CommaLocale::kName));
    environment.insert(QString::fromLatin1(kSessionLocale), QString::fromLatin1(testing::CommaLocale::kName));
    QProcess suite;
    suite.setProcessEnvironment(environment);
    suite.setProcessChannelMode(QProcess::MergedChannels);
    suite.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=NumberLocale.AfterTheStartNumbersHaveADecimalPoint")});
    ASSERT_TRUE(suite.waitForFinished(120000));
    const std::string output = suite.readAll().toStdString();
    EXPECT_EQ(suite.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(suite.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

TEST(NumberLocale, TheScopeKeepsCNumbersWhileItLivesAndTouchesNothingElse)
{
    testing::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << testing::CommaLocale::kMissing;
    const std::string message = std::strerror(ENOENT);
    EXPECT_EQ(printed(0.0257), "0,03");
    {
        const ScopedCNumbers outer;
        EXPECT_EQ(printed(0.0257), "0.03");
        EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
        EXPECT_EQ(std::strerror(ENOENT), message);
        {
            const ScopedCNumbers inner;
            EXPECT_EQ(printed(2.5), "2.50");
        }
        EXPECT_EQ(printed(2.5), "2.50");
    }
    EXPECT_EQ(printed(0.0257), "0,03");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), testing::CommaLocale::kName);
}

} // namespace
} // namespace tessarin
