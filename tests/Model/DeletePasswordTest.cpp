/*
 * Tests DeletePasswordStore against a settings file in a temporary folder. setPassword stores a
 * salted hash under memberDeletePasswordHash, and verify accepts only the exact password. A stored
 * value that is not a well-formed hash accepts nothing. setDeletePassword reads two entries
 * through a PasswordReader, writes its messages to a FILE, and returns 0 only when both entries
 * are the same and not empty.
 */
#include "DeletePassword.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>

namespace tessarin {
namespace {

class DeletePasswordTest : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    DeletePasswordStore m_store{m_folder.path() + "/etc/xdg/Tessarin/Tessarin.conf"};

    // The reader hands out the given lines in order and then an empty optional, which stands for
    // end of input. It ignores the prompt it is passed, and the lambda is mutable because next
    // advances with each call.
    PasswordReader answers(std::deque<std::optional<QByteArray>> lines)
    {
        return [lines = std::move(lines), next = std::size_t(0)](const char*) mutable {
            return next < lines.size() ? lines[next++] : std::optional<QByteArray>();
        };
    }
};

TEST_F(DeletePasswordTest, NothingStoredAcceptsNothing)
{
    EXPECT_FALSE(m_store.hasPassword());
    for (const char* attempt : {"", "0000", "admin", "1234"})
        EXPECT_FALSE(m_store.verify(attempt)) << attempt;
}

TEST_F(DeletePasswordTest, SetThenVerifyAndOnlyTheHashIsStored)
{
    ASSERT_TRUE(m_store.setPassword("Löschen 42"));
    EXPECT_TRUE(m_store.hasPassword());
    EXPECT_TRUE(m_store.verify(QStringLiteral("Löschen 42")));
    // A change of case, a missing or extra character, and the empty string are all refused.
    for (const char* wrong : {"löschen 42", "Löschen 4", "Löschen 42 ", ""})
        EXPECT_FALSE(m_store.verify(QString::fromUtf8(wrong))) << wrong;

    QFile file(m_store.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // Any two digits can turn up in a random hash; the password's words cannot.
    EXPECT_FALSE(stored.contains("schen")) << stored.constData();
    EXPECT_TRUE(stored.contains("$y$"));

    // A new password replaces the old one, with a fresh salt.
    const QString firstHash = QSettings(m_store.settingsFile(), QSettings::IniFormat).value("memberDeletePasswordHash").toString();
    ASSERT_TRUE(m_store.setPassword("Löschen 42"));
    EXPECT_NE(QSettings(m_store.settingsFile(), QSettings::IniFormat).value("memberDeletePasswordHash").toString(), firstHash);
    ASSERT_TRUE(m_store.setPassword("other"));
    EXPECT_FALSE(m_store.verify(QStringLiteral("Löschen 42")));
    EXPECT_TRUE(m_store.verify("other"));
}

TEST_F(DeletePasswordTest, GarbageInTheSettingsAcceptsNothing)
{
    QSettings(m_store.settingsFile(), QSettings::IniFormat).setValue("memberDeletePasswordHash", "plain-text");
    EXPECT_FALSE(m_store.hasPassword());
    EXPECT_FALSE(m_store.verify("plain-text"));
    // A value with the $y$ prefix but no valid hash after it is refused in the same way.
    QSettings(m_store.settingsFile(), QSettings::IniFormat).setValue("memberDeletePasswordHash", "$y$broken");
    EXPECT_FALSE(m_store.verify("$y$broken"));
}

TEST_F(DeletePasswordTest, CommandAsksTwiceAndRefusesEmptyOrDifferentEntries)
{
    std::FILE* messages = std::tmpfile();
    ASSERT_NE(messages, nullptr);
    // Different entries, two empty entries and input that ends at once each return 1 and store
    // nothing.
    EXPECT_EQ(setDeletePassword(answers({QByteArray("one"), QByteArray("two")}), m_store, messages), 1);
    EXPECT_EQ(setDeletePassword(answers({QByteArray(""), QByteArray("")}), m_store, messages), 1);
    EXPECT_EQ(setDeletePassword(answers({}), m_store, messages), 1);   // end of input
    EXPECT_FALSE(m_store.hasPassword());
    EXPECT_EQ(setDeletePassword(answers({QByteArray("secret"), QByteArray("secret")}), m_store, messages), 0);
    EXPECT_TRUE(m_store.verify("secret"));
    std::fclose(messages);
}

TEST_F(DeletePasswordTest, UnwritableSettingsAreReported)
{
    // Under /proc the settings folder cannot be made, so setPassword fails with an error text and
    // nothing verifies.
    DeletePasswordStore store("/proc/tessarin-cannot-write/Tessarin.conf");
    QString error;
    EXPECT_FALSE(store.setPassword("secret", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(store.verify("secret"));
}

} // namespace
} // namespace tessarin
