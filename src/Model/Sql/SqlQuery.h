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
#include <string>
#include <utility>
#include <vector>

namespace tessarin::sql {

class SqlIdentifier {
public:
    consteval SqlIdentifier(const char* name) : m_name(name) {}
    // Double-quoted; the literal names hold no quote.
    std::string quoted() const { return std::string("\"") + m_name + "\""; }

private:
    const char* m_name;
};

using SqlTable = SqlIdentifier;
using SqlColumn = SqlIdentifier;

// A column's type and constraints in a CREATE TABLE, again only a literal.
class SqlColumnType {
public:
    consteval SqlColumnType(const char* definition) : m_definition(definition) {}
    const char* text() const { return m_definition; }

private:
    const char* m_definition;
};

struct SqlColumnDefinition {
    SqlColumn column;
    SqlColumnType type;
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
// Both ends included.
SqlCondition between(SqlColumn column, SqlValue low, SqlValue high);
// Neither NULL nor the empty text.
SqlCondition isNotEmpty(SqlColumn column);

using SqlAssignments = std::vector<std::pair<SqlColumn, SqlValue>>;

SqlQuery createTableQuery(SqlTable table, std::initializer_list<SqlColumnDefinition> columns);
SqlQuery insertQuery(SqlTable table, const SqlAssignments& values);
// The conditions are joined by AND; none selects every row.
SqlQuery selectQuery(SqlTable table, std::initializer_list<SqlColumn> columns, const std::vector<SqlCondition>& where,
                     std::optional<SqlColumn> orderBy = std::nullopt);
SqlQuery updateQuery(SqlTable table, const SqlAssignments& values, const std::vector<SqlCondition>& where);
SqlQuery deleteQuery(SqlTable table, const std::vector<SqlCondition>& where);

} // namespace tessarin::sql
