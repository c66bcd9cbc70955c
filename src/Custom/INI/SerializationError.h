#pragma once
// The one error of the INI text side: tokenizer, parser, writer and entry points raise it,
// and the typed encoder passes it on. Text errors carry a line, writer errors a key path.
#include <QString>

#include <exception>
#include <string>

namespace tessarin::ini {

class SerializationError : public std::exception {
public:
    // The order is part of the format's definition; unexpectedInput and tokenSequencingError
    // are raised by nothing but keep their places.
    enum class Kind {
        unexpectedInput,
        unterminatedString,
        commentInSectionHeader,
        commentInterruptedKey,
        tokenSequencingError,
        incompleteSectionHeader,
        incompleteKey,
        sectionsNotAllowed,
        tooManyBrackets,
        noKeyAvailable,
        missingSeparator,
        invalidSectionName,
        invalidKeyName,
        nestedTooDeep,
        invalidIdentifier,
        unsupportedType,
        encodingError,
    };

    static SerializationError unexpectedInput(char32_t character, quint64 line);
    // For the cases 1 to 12, which carry only a line.
    static SerializationError atLine(Kind kind, quint64 line);
    // For nestedTooDeep and invalidIdentifier.
    static SerializationError atKeyPath(Kind kind, const QString& keyPath);
    static SerializationError unsupportedType(const QString& keyPath, const QString& type);
    static SerializationError encodingError();

    Kind kind() const { return m_kind; }
    quint64 line() const { return m_line; }          // 1-based; 0 for the cases without a line
    const QString& keyPath() const { return m_keyPath; }
    const QString& type() const { return m_type; }   // unsupportedType only
    char32_t character() const { return m_character; } // unexpectedInput only

    // A diagnostic form such as "incompleteKey(line: 3)"; nothing depends on its wording.
    const char* what() const noexcept override { return m_description.c_str(); }

    friend bool operator==(const SerializationError& a, const SerializationError& b)
    {
        return a.m_kind == b.m_kind && a.m_line == b.m_line && a.m_keyPath == b.m_keyPath
            && a.m_type == b.m_type && a.m_character == b.m_character;
    }

private:
    explicit SerializationError(Kind kind);
    void describe();

    Kind m_kind;
    quint64 m_line = 0;
    QString m_keyPath;
    QString m_type;
    char32_t m_character = 0;
    std::string m_description;
};

// The case's own name, e.g. "tooManyBrackets".
QString kindName(SerializationError::Kind kind);

} // namespace tessarin::ini
