#include "SqlTextFunctions.h"

#include "TextComposition.h"

#include <QString>

#include <sqlite3.h>

#include <new>

namespace tessarin::sql {
namespace {

void composedFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_result_value(context, value);
        return;
    }
    // sqlite3 says to ask for the text before its length, which counts the text asked for.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    if (!bytes) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // Nothing may leave a callback of sqlite3's as an exception.
    try {
        const QString text = QString::fromUtf8(bytes, size);
        const QString composed = composedForDrawing(text);
        if (composed == text) {
            sqlite3_result_value(context, value);
            return;
        }
        const QByteArray utf8 = composed.toUtf8();
        sqlite3_result_text64(context, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

} // namespace

bool addTextFunctions(sqlite3* connection)
{
    // Deterministic: the same text always composes the same, so sqlite3 may reuse a result
    // within a statement.
    return sqlite3_create_function_v2(connection, kComposedFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      composedFunction, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

} // namespace tessarin::sql
