/*
 * Checks that a table in the database file has the columns the code needs. checkTableLayout reads
 * the declared columns through tableColumnsQuery and then tests each wanted definition in turn.
 * The column must exist under its name in any letter case, and its declared type must have the
 * same affinity. A wanted primary key must also be the table's row number. The first problem found
 * is reported, and columns the table has beyond those wanted are allowed.
 */
#include "SqlTableLayout.h"

#include <QList>

#include <optional>

namespace tessarin::sql {
namespace {

struct StoredColumn {
    QString name;
    QString declaredType;
    std::int64_t primaryKeyPlace = 0;
};

QString affinityName(SqlAffinity affinity)
{
    switch (affinity) {
    case SqlAffinity::Integer:
        return QStringLiteral("INTEGER");
    case SqlAffinity::Text:
        return QStringLiteral("TEXT");
    case SqlAffinity::Blob:
        return QStringLiteral("BLOB");
    case SqlAffinity::Real:
        return QStringLiteral("REAL");
    case SqlAffinity::Numeric:
        break;
    }
    return QStringLiteral("NUMERIC");
}

const StoredColumn* findColumn(const QList<StoredColumn>& stored, const char* name)
{
    for (const StoredColumn& column : stored)
        if (column.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// Only a column declared exactly "INTEGER" and alone in the primary key is the row number;
// "INT PRIMARY KEY" or a key of two columns is an ordinary column that inserts leave empty.
bool isRowNumber(const StoredColumn& column, const QList<StoredColumn>& stored)
{
    // primaryKeyPlace is 1 for the first column of the key; any other column with a nonzero place
    // means a key of several columns.
    if (column.primaryKeyPlace != 1 || column.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0)
        return false;
    for (const StoredColumn& other : stored)
        if (&other != &column && other.primaryKeyPlace != 0)
            return false;
    return true;
}

std::optional<QString> problemOf(const SqlColumnDefinition& wanted, const QList<StoredColumn>& stored,
                                 const QString& tableName)
{
    const QString name = QLatin1String(wanted.column.name());
    const StoredColumn* column = findColumn(stored, wanted.column.name());
    if (!column)
        return QStringLiteral("table %1 has no column named %2").arg(tableName, name);
    // Both sides go through affinityOf, so a wanted "INTEGER" fits a column declared "BIGINT" and
    // a wanted "TEXT" fits "VARCHAR(20)".
    const SqlAffinity want = affinityOf(QString::fromLatin1(wanted.type.text()));
    if (affinityOf(column->declaredType) != want) {
        const QString declared =
            column->declaredType.isEmpty() ? QStringLiteral("without a type") : column->declaredType;
        return QStringLiteral("column %1 of table %2 is declared %3, not as %4")
            .arg(name, tableName, declared, affinityName(want));
    }
    // Only a wanted definition whose constraints contain "PRIMARY KEY" is checked for the row
    // number.
    if (QLatin1String(wanted.constraints.text()).contains(QLatin1String("PRIMARY KEY")) && !isRowNumber(*column, stored))
        return QStringLiteral("column %1 of table %2 is not its INTEGER PRIMARY KEY").arg(name, tableName);
    return std::nullopt;
}

} // namespace

SqlAffinity affinityOf(const QString& declaredType)
{
    const auto has = [declaredType](const char* part) {
        return declaredType.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    // The tests run in this order, so a type matching several takes the first: "FLOATING POINT"
    // holds INT and is Integer, "" is Blob, "DOUBLE" is Real and "DECIMAL" is Numeric.
    if (has("INT"))
        return SqlAffinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return SqlAffinity::Text;
    if (has("BLOB") || declaredType.trimmed().isEmpty())
        return SqlAffinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return SqlAffinity::Real;
    return SqlAffinity::Numeric;
}

TableLayoutCheck checkTableLayout(SqlDatabase& database, SqlTable table, std::span<const SqlColumnDefinition> columns)
{
    QList<StoredColumn> stored;
    SqlStatement statement = database.run(tableColumnsQuery(table));
    // A statement that failed to prepare or bind counts as a failed step, and its reason comes
    // from errorMessage.
    SqlStatement::Step step = statement.isValid() ? statement.step() : SqlStatement::Step::Error;
    for (; step == SqlStatement::Step::Row; step = statement.step())
        stored.append({statement.text(0), statement.text(1), statement.integer(2)});
    if (step == SqlStatement::Step::Error)
        return {TableLayoutCheck::Outcome::Unreadable, database.errorMessage()};
    const QString tableName = QLatin1String(table.name());
    if (stored.isEmpty())
        return {TableLayoutCheck::Outcome::Missing, QStringLiteral("no such table: %1").arg(tableName)};
    // The order of the wanted columns decides which problem is reported when there are several.
    for (const SqlColumnDefinition& wanted : columns)
        if (const std::optional<QString> problem = problemOf(wanted, stored, tableName))
            return {TableLayoutCheck::Outcome::DoesNotFit, *problem};
    return {TableLayoutCheck::Outcome::Fits, {}};
}

} // namespace tessarin::sql
