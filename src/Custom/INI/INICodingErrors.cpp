/*
 * Builds the decoding and encoding errors. Each constructor stores the kind, path and message, and
 * the named factories add the type, the key or the offending value.
 */
#include "INICodingErrors.h"

namespace tessarin::ini {

DecodingError::DecodingError(Kind kind, const CodingPath& path, const QString& message)
    : m_kind(kind)
    , m_codingPath(path)
    , m_message(message)
    , m_what(message.toStdString())
{
}

DecodingError DecodingError::typeMismatch(const QString& type, const CodingPath& path,
                                          const std::optional<QString>& message)
{
    // Example: type "Double" at path main, RESULT with no message gives "No Double was found at
    // path main.RESULT".
    DecodingError error(Kind::typeMismatch, path,
                        message.value_or(QStringLiteral("No ") + type + QStringLiteral(" was found at path ") + pathText(path)));
    error.m_type = type;
    return error;
}

DecodingError DecodingError::valueNotFound(const QString& type, const CodingPath& path, const QString& message)
{
    DecodingError error(Kind::valueNotFound, path, message);
    error.m_type = type;
    return error;
}

DecodingError DecodingError::keyNotFound(const CodingKey& key, const CodingPath& path, const QString& message)
{
    DecodingError error(Kind::keyNotFound, path, message);
    error.m_key = key;
    return error;
}

EncodingError::EncodingError(const EncodedPrimitive& value, const CodingPath& path, const QString& message)
    : m_value(value)
    , m_codingPath(path)
    , m_message(message)
    , m_what(message.toStdString())
{
}

EncodingError EncodingError::invalidValue(const EncodedPrimitive& value, const CodingPath& path, const QString& message)
{
    return EncodingError(value, path, message);
}

} // namespace tessarin::ini
