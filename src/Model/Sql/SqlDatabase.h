#pragma once
// One sqlite3 connection, closed when it goes. A failed open leaves no connection and
// every operation fails at once without touching a file. A database locked by another
// connection is waited for (busy timeout) before a statement fails. A double-quoted name is
// always a name, never a text: a query naming a column the table lacks fails. Every
// connection knows our own functions (SqlTextFunctions.h) from its opening on.
#include "SqlQuery.h"
#include "SqlStatement.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>

struct sqlite3;

namespace tessarin::sql {

class SqlDatabase {
public:
    // How long a statement waits for a database that another connection holds locked.
    static constexpr int kBusyTimeoutMilliseconds = 3000;

    enum class Access {
        // A missing file is created, readable and writable by its owner only (0600, whatever
        // the umask), and its journals take that mode; never through a symbolic link, where
        // the open fails instead. A link to a database opens that database.
        ReadWrite,
        // For a look that must change nothing: a missing file stays missing (the open fails),
        // nothing is written, and a database another connection holds is not waited for: the
        // statement fails at once as busy.
        LookOnly,
    };

    explicit SqlDatabase(const QString& path, Access access = Access::ReadWrite);

    bool isOpen() const { return m_connection != nullptr; }
    // Why the open failed, or the last error of the connection.
    QString errorMessage() const;
    // Whether the last statement failed because another connection held the database for
    // the whole busy timeout.
    bool lastFailureWasBusy() const;
    // Whether the last statement failed because the file is not a database or is damaged:
    // asking again will not help, only another file will.
    bool lastFailureWasDamage() const;

    // Exactly one statement: a text holding a second one is refused.
    SqlStatement prepare(std::string_view text);
    // Prepares, binds and runs a statement that returns no rows.
    bool execute(const SqlQuery& query);
    // Prepares and binds a query whose rows the caller steps through.
    SqlStatement run(const SqlQuery& query);

    std::int64_t lastInsertRowId() const;
    std::int64_t changes() const;

private:
    struct Close {
        void operator()(sqlite3* connection) const;
    };
    std::unique_ptr<sqlite3, Close> m_connection;
    QString m_openError;
    QString m_lastError;
};

} // namespace tessarin::sql
