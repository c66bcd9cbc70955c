#pragma once
// The errors of the typed layer. Each carries the coding path at which it arose (copied when
// it is thrown) and a message; what() gives the message.
#include "INICoding.h"
#include "INIEntries.h"

#include <exception>
#include <string>

namespace tessarin::ini {

class DecodingError : public std::exception {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound };

    // Without a message: "No " + type + " was found at path " + the path text.
    static DecodingError typeMismatch(const QString& type, const CodingPath& path,
                                      const std::optional<QString>& message = std::nullopt);
    static DecodingError valueNotFound(const QString& type, const CodingPath& path, const QString& message);
    static DecodingError keyNotFound(const CodingKey& key, const CodingPath& path, const QString& message);

    Kind kind() const { return m_kind; }
    const QString& type() const { return m_type; }        // typeMismatch, valueNotFound
    const CodingKey& key() const { return m_key; }        // keyNotFound
    const CodingPath& codingPath() const { return m_codingPath; }
    const QString& debugDescription() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    DecodingError(Kind kind, const CodingPath& path, const QString& message);

    Kind m_kind;
    QString m_type;
    CodingKey m_key;
    CodingPath m_codingPath;
    QString m_message;
    std::string m_what;
};

class EncodingError : public std::exception {
public:
    enum class Kind { invalidValue };

    static EncodingError invalidValue(const EncodedPrimitive& value, const CodingPath& path, const QString& message);

    Kind kind() const { return Kind::invalidValue; }
    const EncodedPrimitive& value() const { return m_value; }
    const CodingPath& codingPath() const { return m_codingPath; }
    const QString& debugDescription() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    EncodingError(const EncodedPrimitive& value, const CodingPath& path, const QString& message);

    EncodedPrimitive m_value;
    CodingPath m_codingPath;
    QString m_message;
    std::string m_what;
};

} // namespace tessarin::ini
