/*
 * Builds the INI error values: each named constructor sets the kind and only the fields that kind
 * carries, then calls describe, which renders the what() text once from those fields. kindNames
 * gives each Kind its own name by position, and describe picks the detail shown after the name by
 * kind.
 */
#include "SerializationError.h"

#include <array>

namespace tessarin::ini {

namespace {
// Indexed by the Kind's underlying value, so the names must stay in the same order as the enum's
// cases; at() throws std::out_of_range for any value past the 17 entries.
constexpr std::array<const char*, 17> kindNames = {
    "unexpectedInput",       "unterminatedString", "commentInSectionHeader", "commentInterruptedKey",
    "tokenSequencingError",  "incompleteSectionHeader", "incompleteKey",     "sectionsNotAllowed",
    "tooManyBrackets",       "noKeyAvailable",     "missingSeparator",       "invalidSectionName",
    "invalidKeyName",        "nestedTooDeep",      "invalidIdentifier",      "unsupportedType",
    "encodingError",
};
} // namespace

QString kindName(SerializationError::Kind kind)
{
    return QString::fromLatin1(kindNames.at(static_cast<std::size_t>(kind)));
}

SerializationError::SerializationError(Kind kind)
    : m_kind(kind)
{
}

SerializationError SerializationError::unexpectedInput(char32_t character, quint64 line)
{
    SerializationError error(Kind::unexpectedInput);
    error.m_character = character;
    error.m_line = line;
    // describe reads the fields, so it runs only after they are set; each factory below keeps this
    // order.
    error.describe();
    return error;
}

SerializationError SerializationError::atLine(Kind kind, quint64 line)
{
    SerializationError error(kind);
    error.m_line = line;
    error.describe();
    return error;
}

SerializationError SerializationError::atKeyPath(Kind kind, const QString& keyPath)
{
    SerializationError error(kind);
    error.m_keyPath = keyPath;
    error.describe();
    return error;
}

SerializationError SerializationError::unsupportedType(const QString& keyPath, const QString& type)
{
    SerializationError error(Kind::unsupportedType);
    error.m_keyPath = keyPath;
    error.m_type = type;
    error.describe();
    return error;
}

SerializationError SerializationError::encodingError()
{
    SerializationError error(Kind::encodingError);
    error.describe();
    return error;
}

void SerializationError::describe()
{
    QString text = kindName(m_kind);
    switch (m_kind) {
    case Kind::unexpectedInput:
        text += QStringLiteral("(character: U+%1, line: %2)")
                    .arg(quint32(m_character), 4, 16, QLatin1Char('0'))
                    .arg(m_line);
        break;
    case Kind::nestedTooDeep:
    case Kind::invalidIdentifier:
        text += QStringLiteral("(keyPath: \"%1\")").arg(m_keyPath);
        break;
    case Kind::unsupportedType:
        text += QStringLiteral("(keyPath: \"%1\", type: %2)").arg(m_keyPath, m_type);
        break;
    // No detail is stored for this kind, so its text is the bare name.
    case Kind::encodingError:
        break;
    // The remaining kinds are those made through atLine, shown with their line.
    default:
        text += QStringLiteral("(line: %1)").arg(m_line);
        break;
    }
    // Kept as a std::string member so the pointer what() returns lives as long as the error.
    m_description = text.toStdString();
}

} // namespace tessarin::ini
