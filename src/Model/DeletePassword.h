#pragma once
// The member-delete password: the people screen asks for it before it deletes a person.
// Only its yescrypt hash is stored (libcrypt), under "memberDeletePasswordHash" in the
// system-scope settings of the installation, which an administrator writes with
// `tessarin --set-delete-password` and an operator cannot change. With no hash stored the
// prompt accepts nothing: there is no built-in password.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <functional>
#include <optional>

namespace tessarin {

inline constexpr char kSetDeletePasswordOption[] = "--set-delete-password";

class DeletePasswordStore {
public:
    // Over the installation's settings file, /etc/xdg/Tessarin/Tessarin.conf on Debian.
    DeletePasswordStore();
    // Over another settings file (tests).
    explicit DeletePasswordStore(QString settingsFile);

    const QString& settingsFile() const { return m_settingsFile; }

    bool hasPassword() const;
    // Hashes with a fresh salt and stores the hash. False, with `error` set, when the
    // password is empty, hashing fails or the settings cannot be written.
    [[nodiscard]] bool setPassword(const QByteArray& password, QString* error = nullptr);
    // True only when a hash is stored and the password matches it.
    bool verify(const QString& password) const;

private:
    QByteArray storedHash() const;

    QString m_settingsFile;
};

// Reads one line without echo; empty when there is no more input.
using PasswordReader = std::function<std::optional<QByteArray>(const char* prompt)>;

// Asks twice, refuses an empty or a mismatched entry, and stores the hash. Messages go to
// `messages`; returns the process exit code.
int setDeletePassword(const PasswordReader& read, DeletePasswordStore& store, std::FILE* messages);

// `tessarin --set-delete-password`: asks on the terminal (or reads standard input when
// there is none) and writes the installation's settings.
int runSetDeletePasswordCommand();

} // namespace tessarin
