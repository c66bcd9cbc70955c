#pragma once
// Whether a table found in a database file is the table the program would make: a file
// written by another program, or by hand, may hold a table of the same name with other
// columns, and reading it as ours would show nonsense as people.
//
// A column fits when the table has it (names compare as sqlite3 compares them, ASCII case
// ignored) and its declared type gives the affinity of the type the program declares, by
// sqlite3's own rules: "VARCHAR(40)" serves for "TEXT" and "BIGINT" for "INTEGER", while
// "TEXT" for an integer column, or a number type for a text column (which would turn a
// chart ID "007" into 7), does not. A column declared "INTEGER PRIMARY KEY" must be the
// table's row number. Columns of the file's own beyond these are left alone.
#include "SqlDatabase.h"
#include "SqlQuery.h"

#include <QString>

#include <span>

namespace tessarin::sql {

enum class SqlAffinity { Integer, Text, Blob, Real, Numeric };

// The affinity sqlite3 gives a column of `declaredType`: the first rule that matches, letter
// case ignored: "INT" anywhere; "CHAR", "CLOB" or "TEXT"; "BLOB" or no type at all; "REAL",
// "FLOA" or "DOUB"; otherwise NUMERIC.
SqlAffinity affinityOf(const QString& declaredType);

struct TableLayoutCheck {
    enum class Outcome {
        Fits,
        Missing,      // the file holds no such table
        DoesNotFit,   // `problem` says which column
        Unreadable,   // the file could not be read; `problem` is the database's error
    };
    Outcome outcome = Outcome::Unreadable;
    QString problem;
};

TableLayoutCheck checkTableLayout(SqlDatabase& database, SqlTable table, std::span<const SqlColumnDefinition> columns);

} // namespace tessarin::sql
