#pragma once
// Character classes and the reading of bare words, shared by the tokenizer (classification),
// the parser (number values) and the writer (what may stand bare), so that all three agree.
// Numbers are read in the C locale whatever locale the process runs in: Qt switches the
// process to the user's locale, and a German "1.5" must still be a number.
#include "INIToken.h"

#include <QString>

#include <optional>
#include <string_view>

namespace tessarin::ini {

bool isWhitespace(char32_t c);          // category Zs, and TAB
bool isLineBreak(char32_t c);           // LF, VT, FF, CR, NEL, LS, PS
bool isWordTerminator(char32_t c);      // whitespace, line breaks, "[", "]", "="
bool isIdentifierCharacter(char32_t c); // letters, marks and numbers of any script, "_", "-"

// bareTrue, bareFalse, unsignedInteger, signedInteger, decimal, identifier or text; the first
// match wins. An empty word is text.
TokenKind classifyBareWord(std::u32string_view word);
TokenKind classifyBareWord(const QString& word);

// The value a word denotes; none when the word is not of that form.
std::optional<quint64> unsignedIntegerValue(std::u32string_view word);
std::optional<qint64> signedIntegerValue(std::u32string_view word);
std::optional<double> decimalValue(std::u32string_view word); // strtod syntax, C locale, whole word

std::u32string toCodePoints(const QString& text);
QString fromCodePoints(std::u32string_view text);

} // namespace tessarin::ini
