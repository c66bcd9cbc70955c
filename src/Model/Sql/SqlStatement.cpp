/*
 * Wraps one sqlite3_stmt, which its deleter finalizes when the object goes. bindAll must come
 * before the first step, and the column readers read the row that step last returned as Row.
 */
#include "SqlStatement.h"

#include <QStringDecoder>

#include <sqlite3.h>

namespace tessarin::sql {

void SqlStatement::Finalize::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

SqlStatement::SqlStatement(sqlite3_stmt* statement)
    : m_statement(statement)
{
}

bool SqlStatement::bindAll(const std::vector<SqlValue>& values)
{
    // A count that differs either way is refused before any parameter is bound, and so is a
    // statement that failed to prepare.
    if (!m_statement || int(values.size()) != sqlite3_bind_parameter_count(m_statement.get()))
        return false;
    for (int i = 0; i < int(values.size()); ++i) {
        const int parameter = i + 1;
        const SqlValue& value = values[std::size_t(i)];
        int result = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            result = sqlite3_bind_int64(m_statement.get(), parameter, *number);
        } else if (const auto* real = std::get_if<double>(&value)) {
            result = sqlite3_bind_double(m_statement.get(), parameter, *real);
        } else if (const auto* text = std::get_if<QString>(&value)) {
            // The byte size is passed, so the text keeps its exact length, and SQLITE_TRANSIENT
            // makes sqlite3 copy it because utf8 goes at the end of this branch.
            const QByteArray utf8 = text->toUtf8();
            // constData() of an empty array is "" rather than null, so '' is bound, not NULL.
            result = sqlite3_bind_text(m_statement.get(), parameter, utf8.constData(), int(utf8.size()),
                                       SQLITE_TRANSIENT);
        } else {
            result = sqlite3_bind_null(m_statement.get(), parameter);
        }
        // Binding stops at the first failure; parameters bound before it stay bound.
        if (result != SQLITE_OK)
            return false;
    }
    return true;
}

SqlStatement::Step SqlStatement::step()
{
    if (!m_statement)
        return Step::Error;
    switch (sqlite3_step(m_statement.get())) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    // Every other code, such as SQLITE_BUSY, is Error; the connection's error message holds the
    // reason.
    default:
        return Step::Error;
    }
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL;
}

std::int64_t SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement.get(), column);
}

QString SqlStatement::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), column));
    // The size is taken after sqlite3_column_text, as sqlite3 requires, so it counts the bytes of
    // the UTF-8 text; a NULL column gives a null pointer and an empty QString.
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    if (!bytes)
        return {};
    // QString::fromUtf8 drops a leading U+FEFF as a byte-order mark; a stored name keeps it.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8(QByteArrayView(bytes, size));
}

} // namespace tessarin::sql
