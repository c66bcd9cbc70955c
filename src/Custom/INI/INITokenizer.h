#pragma once
// Cuts INI text into tokens, one at a time, counting lines. It works on code points
// throughout (a combining mark after a bracket or quote is simply the next character), so
// every step consumes at least one code point and a bare word is never empty.
#include "INIToken.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin::ini {

class INITokenizer {
public:
    explicit INITokenizer(const QString& text);
    explicit INITokenizer(std::u32string text);

    // The next token, or none at the end of the text. Raises unterminatedString only.
    std::optional<ParsedToken> nextToken();

    qsizetype loc() const { return qsizetype(m_loc); }
    quint64 line() const { return m_line; }

    // The sequence form: iterating calls nextToken() until none and ends early, dropping the
    // error, at an unterminated string. The parser never uses it, since it hides that error.
    class Iterator {
    public:
        using value_type = ParsedToken;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(INITokenizer* tokenizer);
        const ParsedToken& operator*() const { return *m_current; }
        const ParsedToken* operator->() const { return &*m_current; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_tokenizer == b.m_tokenizer; }

    private:
        void advance();
        INITokenizer* m_tokenizer = nullptr; // null at the end
        std::optional<ParsedToken> m_current;
    };
    Iterator begin() { return Iterator(this); }
    Iterator end() { return Iterator(); }

private:
    std::optional<char32_t> peekCharacter() const;
    char32_t consumeCharacter();
    // The run from loc up to the first character for which stop is true, or to the end; with
    // consumeStop, also moves past that character and returns it.
    std::u32string_view readRun(const std::function<bool(char32_t)>& stop, bool consumeStop,
                                std::optional<char32_t>* stopCharacter = nullptr);
    Token readQuotedString();
    Token readNewline();
    Token readBareWord();

    std::u32string m_text;
    std::size_t m_loc = 0;
    quint64 m_line = 1;
};

} // namespace tessarin::ini
