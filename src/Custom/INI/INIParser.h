#pragma once
// Turns INI text into a parsed table. A small state machine runs over the tokens with a stack
// of at most two states: the current section at the bottom, and the line being read above it.
// The first grammar error ends the parse; nothing partial is returned.
#include "INIOptions.h"
#include "INITable.h"
#include "INIToken.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace tessarin::ini {

class INIParser {
public:
    struct State {
        enum class Kind {
            inSection,              // name: none is the top level
            finishingSectionHeader, // name read, "]" expected
            awaitingSectionStart,   // header closed, end of line expected; none after "[]"
            readingKey,             // key read, "=" expected
            readingValue,           // collecting the value's tokens
            readingComment,         // collecting a comment's tokens
            readingSectionHeader,   // "[" read, a name expected
        };
        Kind kind = Kind::inSection;
        std::optional<QString> name; // the section states
        QString key;                 // readingKey, readingValue
        QList<Token> tokens;         // readingValue (valueSoFar), readingComment

        friend bool operator==(const State&, const State&) = default;
    };

    using TokenSource = std::function<std::optional<ParsedToken>()>;

    static INITable parse(const QString& text, ReadingOptions options);
    static INITable parse(std::u32string text, ReadingOptions options);

    INIParser(ReadingOptions options, TokenSource tokenizer);
    void parseTokens();
    const INITable& result() const { return m_result; }

private:
    enum class Column { commentMarker, valueWord, whitespace, identifier, text, lineEnd, open, close, separator };

    Column columnOf(const Token& token) const;
    void dispatch(const Token& token, quint64 line);
    void handleCommentMarker(const Token& token, quint64 line);
    void handleNewline(quint64 line);
    void handleSectionOpen(const Token& token, quint64 line);
    void handleSectionClose(const Token& token, quint64 line);
    void handleIdentifier(const Token& token, quint64 line);
    void handleText(const Token& token, quint64 line);
    void handleValueWord(const Token& token, quint64 line);
    void handleSeparator(const Token& token, quint64 line);
    void appendToken(const Token& token);
    void finishValue(const QString& key, QList<Token> tokens);
    void assignValue(INIScalar value, const QString& key);
    void startSection();
    QString foldKey(const QString& key) const;

    State& top() { return m_stack.back(); }
    void push(State state) { m_stack.push_back(std::move(state)); }
    void pop() { m_stack.pop_back(); }
    void replaceTop(State state) { m_stack.back() = std::move(state); }

    ReadingOptions m_options;
    TokenSource m_tokenizer;
    QList<State> m_stack;
    INITable m_result;
};

QString describe(const INIParser::State& state);

} // namespace tessarin::ini
