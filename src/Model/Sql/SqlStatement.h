#pragma once
// One prepared sqlite3 statement, finalized when it goes. Values only ever reach the
// statement as bound parameters.
#include "SqlValue.h"

#include <QString>

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace tessarin::sql {

class SqlStatement {
public:
    enum class Step { Row, Done, Error };

    SqlStatement() = default;
    explicit SqlStatement(sqlite3_stmt* statement);

    bool isValid() const { return m_statement != nullptr; }

    // Binds `values` to the parameters 1..n in order. An empty text binds as '' and
    // never as NULL; std::monostate binds NULL.
    bool bindAll(const std::vector<SqlValue>& values);
    Step step();

    // Columns count from 0 (parameters from 1: sqlite3's own rule).
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    QString text(int column) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalize> m_statement;
};

} // namespace tessarin::sql
