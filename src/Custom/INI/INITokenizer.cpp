/*
 * Cuts a UTF-32 copy of the text into tokens, using a cursor m_loc and a line counter m_line.
 * nextToken inspects one character and picks a path. Punctuation is consumed directly, quotes go
 * to readQuotedString, and whitespace runs and line breaks become their own tokens. Anything else
 * is a bare word up to a terminator, classified by classifyBareWord. readRun is the shared scanner
 * behind every multi-character token.
 */
#include "INITokenizer.h"

#include "INIWords.h"
#include "SerializationError.h"

namespace tessarin::ini {

INITokenizer::INITokenizer(const QString& text)
    : m_text(toCodePoints(text))
{
}

INITokenizer::INITokenizer(std::u32string text)
    : m_text(std::move(text))
{
}

std::optional<char32_t> INITokenizer::peekCharacter() const
{
    if (m_loc >= m_text.size())
        return std::nullopt;
    return m_text[m_loc];
}

char32_t INITokenizer::consumeCharacter()
{
    // Does not check bounds: callers peek first.
    return m_text[m_loc++];
}

std::u32string_view INITokenizer::readRun(const std::function<bool(char32_t)>& stop, bool consumeStop,
                                          std::optional<char32_t>* stopCharacter)
{
    const std::size_t start = m_loc;
    while (m_loc < m_text.size() && !stop(m_text[m_loc]))
        ++m_loc;
    // The view points into m_text; callers copy it at once.
    const std::u32string_view run = std::u32string_view(m_text).substr(start, m_loc - start);
    if (stopCharacter)
        *stopCharacter = std::nullopt;
    // At the end of the text nothing is consumed and stopCharacter stays none, which callers read
    // as having run out.
    if (m_loc < m_text.size() && consumeStop) {
        const char32_t c = consumeCharacter();
        if (stopCharacter)
            *stopCharacter = c;
    }
    return run;
}

std::optional<ParsedToken> INITokenizer::nextToken()
{
    const std::optional<char32_t> c = peekCharacter();
    if (!c)
        return std::nullopt;
    ParsedToken token;
    // Position and line are taken before anything is consumed. A newline token therefore keeps the
    // line it ends, because m_line grows only afterwards.
    token.position = qsizetype(m_loc);
    token.line = m_line;
    switch (*c) {
    case U';':
    case U'#':
        // Only the marker character is consumed; the rest of the line comes as ordinary tokens.
        token.data = Token::make(TokenKind::commentMarker, QString(QChar(consumeCharacter())));
        return token;
    case U'[':
        consumeCharacter();
        token.data = Token::make(TokenKind::sectionOpen);
        return token;
    case U']':
        consumeCharacter();
        token.data = Token::make(TokenKind::sectionClose);
        return token;
    case U'=':
        consumeCharacter();
        token.data = Token::make(TokenKind::separator);
        return token;
    case U'"':
    case U'\'':
        token.data = readQuotedString();
        return token;
    default:
        break;
    }
    if (isWhitespace(*c)) {
        const auto run = readRun([](char32_t x) { return !isWhitespace(x); }, false);
        token.data = Token::make(TokenKind::whitespace, fromCodePoints(run));
    } else if (isLineBreak(*c)) {
        ++m_line;
        token.data = readNewline();
    } else {
        // The switch already took "[", "]" and "=", and the branches above took whitespace and
        // line breaks. c is therefore no terminator, and the word holds at least c.
        token.data = readBareWord();
    }
    return token;
}

Token INITokenizer::readQuotedString()
{
    const char32_t quote = consumeCharacter();
    // The error reports the line the string opened on.
    const quint64 openedOn = m_line;
    const auto unterminated = [openedOn] {
        return SerializationError::atLine(SerializationError::Kind::unterminatedString, openedOn);
    };
    std::u32string result;
    for (;;) {
        if (!peekCharacter())
            throw unterminated();
        std::optional<char32_t> stop;
        // The run stops at the closing quote, a backslash or a line break, and consumes it.
        result += readRun([quote](char32_t x) { return x == quote || x == U'\\' || isLineBreak(x); },
                          true, &stop);
        // A string may not span lines, even through an escape.
        if (!stop || isLineBreak(*stop))
            throw unterminated();
        if (*stop == quote)
            return Token::quoted(fromCodePoints(result), quote == U'"');
        // A backslash: only a doubled backslash and the string's own quote are escapes.
        if (!peekCharacter())
            throw unterminated();
        const char32_t escaped = consumeCharacter();
        if (isLineBreak(escaped))
            throw unterminated();
        // In "a\"b" the escape gives a"b, and a doubled backslash gives one. Any other pair, such
        // as a backslash before n, or before " inside single quotes, stays as both characters.
        if (escaped != U'\\' && escaped != quote)
            result += U'\\';
        result += escaped;
    }
}

Token INITokenizer::readNewline()
{
    const char32_t c = consumeCharacter();
    // CR LF forms one token, while LF followed by CR forms two.
    if (c == U'\r' && peekCharacter() == U'\n')
        consumeCharacter();
    return Token::make(TokenKind::newline);
}

Token INITokenizer::readBareWord()
{
    // ";", "#" and quotes do not end a word, so a;b is a single word.
    const auto word = readRun(isWordTerminator, false);
    return Token::make(classifyBareWord(word), fromCodePoints(word));
}

INITokenizer::Iterator::Iterator(INITokenizer* tokenizer)
    : m_tokenizer(tokenizer)
{
    advance();
}

INITokenizer::Iterator& INITokenizer::Iterator::operator++()
{
    advance();
    return *this;
}

void INITokenizer::Iterator::advance()
{
    try {
        // An unterminated string ends the iteration instead of propagating.
        m_current = m_tokenizer->nextToken();
    } catch (const SerializationError&) {
        m_current.reset();
    }
    // A null tokenizer makes the iterator equal to end().
    if (!m_current)
        m_tokenizer = nullptr;
}

} // namespace tessarin::ini
