/*
 * Builds SqlQuery values: statement text with double-quoted identifiers and a "?" for each value,
 * plus the values in the order their "?" appear. Conditions are built separately, as text with
 * their own values, and joined by appendWhere, which appends their values after those already in
 * the query. Since the WHERE text also comes last, the order of values matches the order of
 * placeholders, which bindAll relies on.
 */
#include "SqlQuery.h"

#include "SqlTextFunctions.h"
#include "TextComposition.h"

namespace tessarin::sql {
namespace {

void appendWhere(SqlQuery& query, const std::vector<SqlCondition>& where)
{
    for (std::size_t i = 0; i < where.size(); ++i) {
        // The first condition opens the WHERE clause and each later one adds AND; an empty list
        // adds nothing, so every row is affected.
        query.text += i == 0 ? " WHERE " : " AND ";
        query.text += where[i].text;
        query.values.insert(query.values.end(), where[i].values.begin(), where[i].values.end());
    }
}

} // namespace

SqlCondition equals(SqlColumn column, SqlValue value)
{
    return {column.quoted() + " = ?", {std::move(value)}};
}

SqlCondition like(SqlColumn column, const QString& pattern)
{
    return {column.quoted() + " LIKE ?", {pattern}};
}

SqlCondition composedLike(SqlColumn column, const QString& pattern)
{
    // The column goes through the SQL function on each row, while the pattern is composed once
    // here before binding, so both sides are compared in the same form.
    return {std::string(kComposedFunction) + "(" + column.quoted() + ") LIKE ?", {composedForDrawing(pattern)}};
}

SqlCondition between(SqlColumn column, SqlValue low, SqlValue high)
{
    // Bound low first: between(c, 1, 5) gives "c" BETWEEN ? AND ? with [1, 5].
    return {column.quoted() + " BETWEEN ? AND ?", {std::move(low), std::move(high)}};
}

SqlCondition isNotEmpty(SqlColumn column)
{
    const std::string name = column.quoted();
    std::string text = "(";   // appended, not "(" + name: GCC 12 warns falsely about the latter
    text += name;
    text += " IS NOT NULL AND ";
    text += name;
    // For "Tel" this gives ("Tel" IS NOT NULL AND "Tel" <> '') with no values, one term when
    // joined with other conditions.
    text += " <> '')";
    return {std::move(text), {}};
}

SqlQuery createTableQuery(SqlTable table, std::span<const SqlColumnDefinition> columns)
{
    SqlQuery query{"CREATE TABLE " + table.quoted() + " (", {}};
    bool first = true;
    for (const auto& [column, type, constraints] : columns) {
        if (!first)
            query.text += ", ";
        first = false;
        query.text += column.quoted() + " " + type.text();
        // The constraints default to "", whose first character is the terminator, so such a column
        // gets only its name and type, as in "Name" TEXT.
        if (*constraints.text())
            query.text += std::string(" ") + constraints.text();
    }
    query.text += ")";
    return query;
}

SqlQuery createTableQuery(SqlTable table, std::initializer_list<SqlColumnDefinition> columns)
{
    return createTableQuery(table, std::span(columns.begin(), columns.size()));
}

SqlQuery insertQuery(SqlTable table, const SqlAssignments& values)
{
    SqlQuery query{"INSERT INTO " + table.quoted() + " (", {}};
    std::string placeholders;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Two assignments Name=x and Tel=y give INSERT INTO "T" ("Name", "Tel") VALUES (?, ?) with
        // [x, y].
        query.text += (i ? ", " : "") + values[i].first.quoted();
        placeholders += i ? ", ?" : "?";
        query.values.push_back(values[i].second);
    }
    query.text += ") VALUES (" + placeholders + ")";
    return query;
}

SqlQuery insertAboveQuery(SqlTable table, SqlColumn rowNumber, std::int64_t taken, bool counted,
                          const SqlAssignments& values)
{
    constexpr SqlColumn kSequenceTableName("name");
    constexpr SqlColumn kSequenceValue("seq");
    // The values follow the placeholders: taken first, then the table name when counted, then one
    // per assignment.
    SqlQuery query{"INSERT INTO " + table.quoted() + " (" + rowNumber.quoted(), {taken}};
    // coalesce turns the max of an empty table into 0. With taken 7, a highest row 12 and a
    // sequence value 15, the new number is max(7, 12, 15) + 1 = 16; without counted it is 13, and
    // on an empty table with taken 0 it is 1.
    std::string number = "max(?, (SELECT coalesce(max(" + rowNumber.quoted() + "), 0) FROM " + table.quoted() + ")";
    if (counted) {
        number += ", (SELECT coalesce(max(" + kSequenceValue.quoted() + "), 0) FROM " + kSequenceTable.quoted() + " WHERE "
                + kSequenceTableName.quoted() + " = ?)";
        // sqlite_sequence names each table in a text column, so the table's name is bound as a
        // text value.
        query.values.emplace_back(QString::fromLatin1(table.name()));
    }
    number += ") + 1";
    std::string placeholders;
    for (const auto& [column, value] : values) {
        query.text += ", " + column.quoted();
        placeholders += ", ?";
        query.values.push_back(value);
    }
    query.text += ") VALUES (" + number + placeholders + ")";
    return query;
}

SqlQuery selectQuery(SqlTable table, std::initializer_list<SqlColumn> columns, const std::vector<SqlCondition>& where,
                     std::optional<SqlColumn> orderBy)
{
    SqlQuery query{"SELECT ", {}};
    bool first = true;
    for (const SqlColumn& column : columns) {
        query.text += (first ? "" : ", ") + column.quoted();
        first = false;
    }
    query.text += " FROM " + table.quoted();
    appendWhere(query, where);
    if (orderBy)
        query.text += " ORDER BY " + orderBy->quoted();
    return query;
}

SqlQuery updateQuery(SqlTable table, const SqlAssignments& values, const std::vector<SqlCondition>& where)
{
    SqlQuery query{"UPDATE " + table.quoted() + " SET ", {}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SET values come before those of the conditions, as their placeholders do in the text.
        query.text += (i ? ", " : "") + values[i].first.quoted() + " = ?";
        query.values.push_back(values[i].second);
    }
    appendWhere(query, where);
    return query;
}

SqlQuery deleteQuery(SqlTable table, const std::vector<SqlCondition>& where)
{
    SqlQuery query{"DELETE FROM " + table.quoted(), {}};
    appendWhere(query, where);
    return query;
}

SqlQuery tableColumnsQuery(SqlTable table)
{
    // The table's name is a value of the table-valued pragma, bound like any other.
    return {R"(SELECT "name", "type", "pk" FROM pragma_table_info(?))", {QString::fromLatin1(table.name())}};
}

} // namespace tessarin::sql
