#pragma once
// The units into which the tokenizer cuts INI text. A token classifies a run of characters by
// its form alone; whether it is allowed where it stands is the parser's business.
#include <QString>

namespace tessarin::ini {

enum class TokenKind {
    commentMarker,   // ";" or "#" at the start of a token
    quotedString,    // text with its escapes resolved
    signedInteger,   // the numeric and truth cases keep the word as written
    unsignedInteger,
    decimal,
    bareFalse,
    bareTrue,
    whitespace,
    identifier,
    text,
    newline,
    sectionOpen,
    sectionClose,
    separator,
};

struct Token {
    TokenKind kind = TokenKind::text;
    // The marker character, a quoted string's resolved text, or the word as written in the
    // source. The token owns a copy, so it stays valid whatever happens to the source.
    QString text;
    bool doubleQuoted = false; // quotedString only

    static Token make(TokenKind kind, QString text = {}) { return {kind, std::move(text), false}; }
    static Token quoted(QString text, bool doubleQuoted) { return {TokenKind::quotedString, std::move(text), doubleQuoted}; }

    friend bool operator==(const Token&, const Token&) = default;
};

struct ParsedToken {
    qsizetype position = 0; // index of the token's first code point in the source
    quint64 line = 1;       // 1-based; a newline token carries the line that it ends
    Token data;

    friend bool operator==(const ParsedToken&, const ParsedToken&) = default;
};

QString kindName(TokenKind kind);
// Diagnostic forms, e.g. quotedString("a b", double) and 12@3:identifier("key").
QString describe(const Token& token);
QString describe(const ParsedToken& token);

} // namespace tessarin::ini
