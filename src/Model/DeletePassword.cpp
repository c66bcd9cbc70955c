/*
 * Keeps the member-delete password as a crypt hash in an INI settings file and checks entries
 * against it. setPassword gets a yescrypt setting from crypt_gensalt_rn, hashes through cryptWith
 * and writes the result. verify hashes the entry again with the stored hash as setting and
 * compares the two in constant time. Each call reads the settings file afresh, so the store holds
 * no state besides the file's path. setDeletePassword asks twice through a PasswordReader and
 * wipes both entries on every path, and runSetDeletePasswordCommand gives it the terminal reader.
 */
#include "DeletePassword.h"

#include <QLibraryInfo>
#include <QSettings>

#include <crypt.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tessarin {
namespace {

constexpr char kHashKey[] = "memberDeletePasswordHash";
constexpr char kYescryptPrefix[] = "$y$";

// Zeroes the bytes before clear(), so the password does not linger in the buffer that clear() lets
// go of.
void wipe(QByteArray& bytes)
{
    std::fill(bytes.begin(), bytes.end(), '\0');
    bytes.clear();
}

// crypt_r answers a failure token starting with "*" (or nothing) instead of a hash.
std::optional<QByteArray> cryptWith(const QByteArray& password, const QByteArray& setting)
{
    // The hashing state is zeroed after use, so nothing derived from the password remains in it.
    auto data = std::make_unique<crypt_data>();
    const char* hashed = crypt_r(password.constData(), setting.constData(), data.get());
    std::optional<QByteArray> result;
    // Only a string starting with '$' counts as a hash; a null result or a "*" failure token gives
    // nothing.
    if (hashed && hashed[0] == '$')
        result = QByteArray(hashed);
    std::memset(data.get(), 0, sizeof(crypt_data));
    return result;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    // Hashes made from one setting have the same length, so this early return tells nothing about
    // a password's content.
    if (a.size() != b.size())
        return false;
    // Every byte is looked at whatever the first difference, so the time taken does not show where
    // two hashes part. Example: "ab" against "ac" gives 'b' ^ 'c' = 1, so false.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

std::optional<QByteArray> readLineWithoutEcho(const char* prompt)
{
    // The terminal is used even when standard input or error are redirected. Without one the
    // prompt goes to stderr, the line comes from stdin and echo stays on.
    std::FILE* terminal = std::fopen("/dev/tty", "r+");
    std::FILE* in = terminal ? terminal : stdin;
    std::FILE* out = terminal ? terminal : stderr;
    std::fputs(prompt, out);
    std::fflush(out);
    termios saved{};
    // Echo is turned off only when the terminal's attributes could be read, so that they can be
    // put back.
    const bool hidden = terminal && tcgetattr(fileno(terminal), &saved) == 0;
    if (hidden) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops any input typed before the prompt.
        tcsetattr(fileno(terminal), TCSAFLUSH, &quiet);
    }
    // A line longer than 1023 bytes is cut there.
    char buffer[1024];
    const bool got = std::fgets(buffer, sizeof buffer, in) != nullptr;
    if (hidden) {
        tcsetattr(fileno(terminal), TCSAFLUSH, &saved);
        // The Enter key was not echoed, so the line is ended here.
        std::fputs("\n", out);
    }
    if (terminal)
        std::fclose(terminal);
    if (!got)
        return std::nullopt;
    QByteArray line(buffer);
    // The stack copy of the line is cleared once it has been copied.
    std::memset(buffer, 0, sizeof buffer);
    // Strips any trailing CR and LF, so "abc\r\n" becomes "abc".
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

// The installation's settings folder (/etc/xdg on Debian), taken from the Qt build rather
// than from XDG_CONFIG_DIRS, which whoever starts the program could point at a file of
// their own and so choose the password.
DeletePasswordStore::DeletePasswordStore()
    : DeletePasswordStore(QLibraryInfo::path(QLibraryInfo::SettingsPath) + QStringLiteral("/Tessarin/Tessarin.conf"))
{
}

DeletePasswordStore::DeletePasswordStore(QString settingsFile)
    : m_settingsFile(std::move(settingsFile))
{
}

QByteArray DeletePasswordStore::storedHash() const
{
    // A missing file or key gives an empty value, and hasPassword and verify then answer false.
    const QSettings settings(m_settingsFile, QSettings::IniFormat);
    return settings.value(QLatin1String(kHashKey)).toString().toLatin1();
}

bool DeletePasswordStore::hasPassword() const
{
    return storedHash().startsWith('$');
}

bool DeletePasswordStore::setPassword(const QByteArray& password, QString* error)
{
    const auto fail = [error](const char* why) {
        if (error)
            *error = QString::fromUtf8(why);
        return false;
    };
    if (password.isEmpty())
        return fail("the password is empty");
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes given: libcrypt draws the salt from the system's random source.
    if (!crypt_gensalt_rn(kYescryptPrefix, 0, nullptr, 0, setting, sizeof setting))
        return fail("no salt could be made");
    const auto hash = cryptWith(password, QByteArray(setting));
    if (!hash)
        return fail("the password could not be hashed");
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    // Without write access, for example as a non-administrator, nothing is attempted.
    if (!settings.isWritable())
        return fail("the settings file cannot be written (are you the administrator?)");
    settings.setValue(QLatin1String(kHashKey), QString::fromLatin1(*hash));
    // sync() forces the write now, so status() can report a failure.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return fail("the settings file could not be written");
    return true;
}

bool DeletePasswordStore::verify(const QString& password) const
{
    const QByteArray hash = storedHash();
    // An empty entry is refused even before any hashing.
    if (!hash.startsWith('$') || password.isEmpty())
        return false;
    QByteArray bytes = password.toUtf8();
    // The stored hash serves as the setting, so crypt reuses its salt and parameters, and a right
    // password reproduces the same string.
    const auto computed = cryptWith(bytes, hash);
    wipe(bytes);
    return computed && equalInConstantTime(*computed, hash);
}

int setDeletePassword(const PasswordReader& read, DeletePasswordStore& store, std::FILE* messages)
{
    auto first = read("New member-delete password: ");
    // The second prompt comes only when the first got a line.
    auto second = first ? read("Repeat the password: ") : std::nullopt;
    const auto clear = [&] {
        if (first)
            wipe(*first);
        if (second)
            wipe(*second);
    };
    // An empty first entry is refused before the two are compared.
    if (!first || !second || first->isEmpty()) {
        std::fputs("No password given; nothing was changed.\n", messages);
        clear();
        return 1;
    }
    if (*first != *second) {
        std::fputs("The two entries differ; nothing was changed.\n", messages);
        clear();
        return 1;
    }
    QString error;
    const bool stored = store.setPassword(*first, &error);
    // Both entries are wiped before any message, whether or not the hash was stored.
    clear();
    if (!stored) {
        std::fprintf(messages, "The password was not stored in %s: %s\n", qPrintable(store.settingsFile()),
                     qPrintable(error));
        return 1;
    }
    std::fprintf(messages, "The member-delete password is stored in %s.\n", qPrintable(store.settingsFile()));
    return 0;
}

int runSetDeletePasswordCommand()
{
    DeletePasswordStore store;
    return setDeletePassword(readLineWithoutEcho, store, stderr);
}

} // namespace tessarin
