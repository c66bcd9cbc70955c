#pragma once
// A small typed builder for the statements the stores need. Table and column names can
// only be string literals (the constructors are consteval), and every value goes into the
// statement as a "?" parameter, so no text from outside can ever become part of the SQL.
//
//   const SqlTable people("USERINFO");
//   const SqlColumn name("Name");
//   selectQuery(people, {name}, {like(name, typed + "%")}, name);
//   // SELECT "Name" FROM "USERINFO" WHERE "Name" LIKE ? ORDER BY "Name"  [typed%]
#include "SqlValue.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tessarin::sql {

class SqlIdentifier {
public:
    consteval SqlIdentifier(const char* name) : m_name(name) {}
    // Double-quoted; the literal names hold no quote.
    std::string quoted() const { return std::string("\"") + m_name + "\""; }
    const char* name() const { return m_name; }

private:
    const char* m_name;
};

using SqlTable = SqlIdentifier;
using SqlColumn = SqlIdentifier;

// Where sqlite keeps the highest row number AUTOINCREMENT handed out of each table; it is
// there once such a table exists.
inline constexpr SqlTable kSequenceTable("sqlite_sequence");

// A column's declared type in a CREATE TABLE ("INTEGER", "TEXT"), again only a literal.
class SqlColumnType {
public:
    consteval SqlColumnType(const char* declaredType) : m_declaredType(declaredType) {}
    const char* text() const { return m_declaredType; }

private:
    const char* m_declaredType;
};

// The constraints after the type ("PRIMARY KEY AUTOINCREMENT NOT NULL"), only a literal.
class SqlColumnConstraints {
public:
    consteval SqlColumnConstraints(const char* constraints) : m_constraints(constraints) {}
    const char* text() const { return m_constraints; }

private:
    const char* m_constraints;
};

struct SqlColumnDefinition {
    SqlColumn column;
    SqlColumnType type;
    SqlColumnConstraints constraints = "";
};

struct SqlQuery {
    std::string text;
    std::vector<SqlValue> values;   // bound to the "?" in order
};

struct SqlCondition {
    std::string text;
    std::vector<SqlValue> values;
};

SqlCondition equals(SqlColumn column, SqlValue value);
// LIKE with sqlite3's own rules: "%" and "_" in the pattern are wildcards, ASCII letters
// match either case, no escape character.
SqlCondition like(SqlColumn column, const QString& pattern);
// LIKE between the column's value and the pattern, both composed as names are drawn
// (SqlTextFunctions.h): a name typed with separate marks and one typed composed match alike.
// The rules of LIKE stay as above.
SqlCondition composedLike(SqlColumn column, const QString& pattern);
// Both ends included.
SqlCondition between(SqlColumn column, SqlValue low, SqlValue high);
// Neither NULL nor the empty text.
SqlCondition isNotEmpty(SqlColumn column);

using SqlAssignments = std::vector<std::pair<SqlColumn, SqlValue>>;

SqlQuery createTableQuery(SqlTable table, std::span<const SqlColumnDefinition> columns);
SqlQuery createTableQuery(SqlTable table, std::initializer_list<SqlColumnDefinition> columns);
SqlQuery insertQuery(SqlTable table, const SqlAssignments& values);
// The same with the row number `rowNumber` set to one more than the highest of `taken`, of
// every row number the table holds, and, with `counted`, of every one the table's AUTOINCREMENT
// ever handed out ("sqlite_sequence", which must then exist); all read inside the one statement,
// so no other connection's insert can come between the reading and the writing.
SqlQuery insertAboveQuery(SqlTable table, SqlColumn rowNumber, std::int64_t taken, bool counted,
                          const SqlAssignments& values);
// The conditions are joined by AND; none selects every row.
SqlQuery selectQuery(SqlTable table, std::initializer_list<SqlColumn> columns, const std::vector<SqlCondition>& where,
                     std::optional<SqlColumn> orderBy = std::nullopt);
SqlQuery updateQuery(SqlTable table, const SqlAssignments& values, const std::vector<SqlCondition>& where);
SqlQuery deleteQuery(SqlTable table, const std::vector<SqlCondition>& where);
// The columns of `table` as the database file declares them, one row each in their order:
// name, declared type ('' when none) and place in the primary key (0 when not in it).
// No rows when the file holds no such table.
SqlQuery tableColumnsQuery(SqlTable table);

} // namespace tessarin::sql
