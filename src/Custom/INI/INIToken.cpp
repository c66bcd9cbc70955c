/*
 * Builds the diagnostic strings for tokens, one kind name per enumerator, with the text and
 * position added where they apply.
 */
#include "INIToken.h"

#include <array>

namespace tessarin::ini {

QString kindName(TokenKind kind)
{
    // The names are listed in TokenKind's declaration order and indexed by the enumerator value,
    // so a new kind needs its name at the same place. at() throws for an index past the last.
    static constexpr std::array<const char*, 14> names = {
        "commentMarker", "quotedString", "signedInteger", "unsignedInteger", "decimal",
        "bareFalse",     "bareTrue",     "whitespace",    "identifier",      "text",
        "newline",       "sectionOpen",  "sectionClose",  "separator",
    };
    return QString::fromLatin1(names.at(static_cast<std::size_t>(kind)));
}

QString describe(const Token& token)
{
    // Punctuation kinds carry no text and print their name alone. Quoted strings also name their
    // quote style.
    switch (token.kind) {
    case TokenKind::newline:
    case TokenKind::sectionOpen:
    case TokenKind::sectionClose:
    case TokenKind::separator:
        return kindName(token.kind);
    case TokenKind::quotedString:
        return QStringLiteral("quotedString(\"%1\", %2)")
            .arg(token.text, token.doubleQuoted ? QStringLiteral("double") : QStringLiteral("single"));
    default:
        return QStringLiteral("%1(\"%2\")").arg(kindName(token.kind), token.text);
    }
}

QString describe(const ParsedToken& token)
{
    return QStringLiteral("%1@%2:%3").arg(token.position).arg(token.line).arg(describe(token.data));
}

} // namespace tessarin::ini
