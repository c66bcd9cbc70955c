#include "SqlDatabase.h"

#include "OwnerOnly.h"
#include "SqlTextFunctions.h"

#include <QFile>

#include <sqlite3.h>

// Switching off double-quoted text literals came with sqlite3 3.29.
static_assert(SQLITE_VERSION_NUMBER >= 3029000, "sqlite3 3.29 or later is needed");

namespace tessarin::sql {
namespace {

// sqlite3 reads a double-quoted name that matches no column as a text literal, so a query
// over a table of another layout would answer with its own column names as values. Off,
// such a query fails with "no such column". A library that cannot switch it off is refused.
bool refuseDoubleQuotedText(sqlite3* connection)
{
    for (const int option : {SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL})
        if (sqlite3_db_config(connection, option, 0, static_cast<int*>(nullptr)) != SQLITE_OK)
            return false;
    return true;
}

} // namespace

void SqlDatabase::Close::operator()(sqlite3* connection) const
{
    sqlite3_close(connection);
}

SqlDatabase::SqlDatabase(const QString& path, Access access)
{
    // sqlite3 would make a missing database 0644 less the umask, readable by every user; it
    // is made here owner-only, and sqlite3 gives each journal the database file's own mode.
    // sqlite3 itself never makes the file: the exclusive create above refuses a link, so one
    // that leads nowhere fails the open below instead of getting a new file at its target. A
    // file that cannot be made here cannot be opened below either, which says why.
    if (access == Access::ReadWrite)
        createOwnerOnlyFileIfMissing(path);
    sqlite3* connection = nullptr;
    const int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &connection, flags, nullptr);
    if (result != SQLITE_OK) {
        // sqlite3 hands out a handle even when opening fails; it holds the reason.
        m_openError = connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString::fromUtf8(sqlite3_errstr(result));
        sqlite3_close(connection);
        return;
    }
    if (!refuseDoubleQuotedText(connection)) {
        m_openError = QStringLiteral("this sqlite3 library cannot refuse double-quoted text literals");
        sqlite3_close(connection);
        return;
    }
    // A connection without them would fail every name search; none at all says why.
    if (!addTextFunctions(connection)) {
        m_openError = QString::fromUtf8(sqlite3_errmsg(connection));
        sqlite3_close(connection);
        return;
    }
    m_connection.reset(connection);
    // Another connection's write holds the file for a moment; waiting for it is better
    // than a failed read that looks like an empty table, or a lost insert.
    if (access == Access::ReadWrite)
        sqlite3_busy_timeout(connection, kBusyTimeoutMilliseconds);
}

QString SqlDatabase::errorMessage() const
{
    if (!m_connection)
        return m_openError;
    return m_lastError.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_connection.get())) : m_lastError;
}

bool SqlDatabase::lastFailureWasBusy() const
{
    return m_connection && m_lastError.isEmpty() && sqlite3_errcode(m_connection.get()) == SQLITE_BUSY;
}

bool SqlDatabase::lastFailureWasDamage() const
{
    if (!m_connection || !m_lastError.isEmpty())
        return false;
    const int primary = sqlite3_errcode(m_connection.get()) & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

SqlStatement SqlDatabase::prepare(std::string_view text)
{
    m_lastError.clear();
    if (!m_connection)
        return {};
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_connection.get(), text.data(), int(text.size()), &statement, &tail) != SQLITE_OK)
        return {};
    SqlStatement prepared(statement);
    const std::string_view rest(tail, std::size_t(text.data() + text.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        m_lastError = QStringLiteral("more than one statement given");
        return {};
    }
    return prepared;
}

SqlStatement SqlDatabase::run(const SqlQuery& query)
{
    SqlStatement statement = prepare(query.text);
    if (statement.isValid() && !statement.bindAll(query.values)) {
        m_lastError = QStringLiteral("the values do not fit the statement's parameters");
        return {};
    }
    return statement;
}

bool SqlDatabase::execute(const SqlQuery& query)
{
    SqlStatement statement = run(query);
    return statement.isValid() && statement.step() == SqlStatement::Step::Done;
}

std::int64_t SqlDatabase::lastInsertRowId() const
{
    return m_connection ? sqlite3_last_insert_rowid(m_connection.get()) : 0;
}

std::int64_t SqlDatabase::changes() const
{
    return m_connection ? sqlite3_changes64(m_connection.get()) : 0;
}

} // namespace tessarin::sql
