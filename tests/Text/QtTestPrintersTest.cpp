// A failed expectation shows Qt's strings and dates as text, so that a failing test says what
// it got: never the bytes of the object.
#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(QtTestPrinters, StringsAndDatesPrintAsTheirText)
{
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Kim Lee")), "\"Kim Lee\"");
    EXPECT_EQ(::testing::PrintToString(QByteArray("a\0b", 3)), "\"a\\0b\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("b")}), "{ \"a\", \"b\" }");
    EXPECT_EQ(::testing::PrintToString(std::optional<QString>(QStringLiteral("e1"))), "(\"e1\")");
    EXPECT_EQ(::testing::PrintToString(QChar(u'A')), "\"A\" (U+41)");
    EXPECT_EQ(::testing::PrintToString(QDate(2026, 12, 17)), "2026-12-17");
    EXPECT_EQ(::testing::PrintToString(QDate()), "(no date)");
    EXPECT_EQ(::testing::PrintToString(QDateTime(QDate(2026, 12, 17), QTime(9, 5), Qt::UTC)),
              "2026-12-17T09:05:00.000Z (UTC)");
}

} // namespace
