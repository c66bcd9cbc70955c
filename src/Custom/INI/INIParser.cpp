/*
 * Parses INI text into a table by running a state machine over the tokenizer's tokens. columnOf
 * sorts each token into a column, and dispatch hands it to that column's handler. Each handler
 * switches on the kind of the top state to push, replace or pop it, to append the token, or to
 * raise a SerializationError carrying the line. The bottom state is the inSection state of the
 * current section, and a key, value, comment or header line is read in one state above it.
 * finishValue types a finished value, and assignValue stores it under its folded key, either at
 * the top level or in the current section's table.
 */
#include "INIParser.h"

#include "INITokenizer.h"
#include "INIWords.h"
#include "SerializationError.h"

#include <QtGlobal>

namespace tessarin::ini {

namespace {

using Kind = INIParser::State::Kind;
using Error = SerializationError::Kind;

// Grammar errors leave the parser by exception, with the token's line.
[[noreturn]] void raise(Error kind, quint64 line)
{
    throw SerializationError::atLine(kind, line);
}

// The parser's own invariants; no input can break them.
[[noreturn]] void invariantBroken(const char* message)
{
    // qFatal ends the process, so a broken invariant cannot be caught the way a grammar error can.
    qFatal("%s", message);
}

INIParser::State stateOf(Kind kind)
{
    INIParser::State state;
    state.kind = kind;
    return state;
}

// A name of none is the top level; after "[]" it resets the section to the top level.
INIParser::State sectionState(Kind kind, std::optional<QString> name)
{
    INIParser::State state = stateOf(kind);
    state.name = std::move(name);
    return state;
}

INIParser::State keyState(Kind kind, QString key)
{
    INIParser::State state = stateOf(kind);
    state.key = std::move(key);
    return state;
}

// The marker opens the comment's token list, so a comment's text starts with its marker.
INIParser::State commentState(const Token& marker)
{
    INIParser::State state = stateOf(Kind::readingComment);
    state.tokens = {marker};
    return state;
}

QString quoteCharacter(const Token& token)
{
    return token.doubleQuoted ? QStringLiteral("\"") : QStringLiteral("'");
}

// How a token stands in a value re-joined from several tokens; escapes are not restored.
QString joinedForm(const Token& token)
{
    // Structural tokens are written back as their characters, so a value "b = c" is rebuilt from
    // its five tokens as "b = c".
    switch (token.kind) {
    case TokenKind::quotedString: return quoteCharacter(token) + token.text + quoteCharacter(token);
    case TokenKind::sectionOpen: return QStringLiteral("[");
    case TokenKind::sectionClose: return QStringLiteral("]");
    case TokenKind::separator: return QStringLiteral("=");
    // Newlines go to handleNewline, which ends the value, so none can be collected.
    case TokenKind::newline: invariantBroken("newline token should never appear in value token list");
    default: return token.text;
    }
}

} // namespace

INITable INIParser::parse(const QString& text, ReadingOptions options)
{
    // The tokenizer works on code points, so the text is converted once here.
    return parse(toCodePoints(text), options);
}

INITable INIParser::parse(std::u32string text, ReadingOptions options)
{
    // The token source holds the tokenizer by reference, which is valid because the parser runs
    // and is finished within this call.
    INITokenizer tokenizer(std::move(text));
    INIParser parser(options, [&tokenizer] { return tokenizer.nextToken(); });
    parser.parseTokens();
    return parser.m_result;
}

// The stack starts with the top-level section as its base.
INIParser::INIParser(ReadingOptions options, TokenSource tokenizer)
    : m_options(options)
    , m_tokenizer(std::move(tokenizer))
    , m_stack{sectionState(Kind::inSection, std::nullopt)}
{
}

void INIParser::parseTokens()
{
    // On empty input lastLine stays 0. The final handleNewline finishes a last line that has no
    // newline, so "a=1" at the end of the text is still stored, and an unclosed header still
    // raises incompleteSectionHeader.
    quint64 lastLine = 0;
    while (const std::optional<ParsedToken> token = m_tokenizer()) {
        lastLine = token->line;
        dispatch(token->data, token->line);
    }
    handleNewline(lastLine);
}

INIParser::Column INIParser::columnOf(const Token& token) const
{
    switch (token.kind) {
    case TokenKind::commentMarker:
        // Without allowHashComments a "#" is read as ordinary text, so it can appear inside values
        // but cannot start a comment.
        if (token.text == QLatin1String("#") && !m_options.contains(ReadingOptions::allowHashComments))
            return Column::text;
        return Column::commentMarker;
    case TokenKind::whitespace: return Column::whitespace;
    case TokenKind::identifier: return Column::identifier;
    case TokenKind::text: return Column::text;
    case TokenKind::newline: return Column::lineEnd;
    case TokenKind::sectionOpen: return Column::open;
    case TokenKind::sectionClose: return Column::close;
    case TokenKind::separator: return Column::separator;
    // Every other kind, such as quoted strings, numbers and bare truth words, can only stand in a
    // value or a comment.
    default: return Column::valueWord;
    }
}

void INIParser::dispatch(const Token& token, quint64 line)
{
    switch (columnOf(token)) {
    case Column::commentMarker: handleCommentMarker(token, line); break;
    case Column::valueWord: handleValueWord(token, line); break;
    // Whitespace is kept only inside values and comments and dropped everywhere else, so "[ a ]"
    // and "a = 1" parse like "[a]" and "a=1".
    case Column::whitespace:
        if (top().kind == Kind::readingValue || top().kind == Kind::readingComment)
            appendToken(token);
        break;
    case Column::identifier: handleIdentifier(token, line); break;
    case Column::text: handleText(token, line); break;
    case Column::lineEnd: handleNewline(line); break;
    case Column::open: handleSectionOpen(token, line); break;
    case Column::close: handleSectionClose(token, line); break;
    case Column::separator: handleSeparator(token, line); break;
    }
}

void INIParser::handleCommentMarker(const Token& token, quint64 line)
{
    if (token.kind != TokenKind::commentMarker)
        invariantBroken("not a comment marker");
    const bool trailing = m_options.contains(ReadingOptions::allowTrailingComments);
    switch (top().kind) {
    case Kind::inSection:
        push(commentState(token));
        return;
    // A comment after a key with no "=" needs both allowTrailingComments and allowMissingValues;
    // the key is then stored as empty text.
    case Kind::readingKey:
        if (!trailing)
            raise(Error::commentInterruptedKey, line);
        if (!m_options.contains(ReadingOptions::allowMissingValues))
            raise(Error::incompleteKey, line);
        assignValue(QString(), top().key);
        replaceTop(commentState(token));
        return;
    case Kind::readingValue:
        // Without trailing comments the marker becomes part of the value, so "a = 1 ; x" stores
        // the text "1 ; x" and, having several tokens, is not read as a number.
        if (!trailing) {
            appendToken(token);
            return;
        }
        finishValue(top().key, top().tokens);
        replaceTop(commentState(token));
        return;
    case Kind::readingComment:
        appendToken(token);
        return;
    case Kind::readingSectionHeader:
    case Kind::finishingSectionHeader:
        raise(Error::commentInSectionHeader, line);
    // After "[name]" a trailing comment first starts the section and then rests above the new
    // base.
    case Kind::awaitingSectionStart:
        if (!trailing)
            raise(Error::commentInSectionHeader, line);
        startSection();
        push(commentState(token));
        return;
    }
}

void INIParser::handleNewline(quint64 line)
{
    switch (top().kind) {
    case Kind::inSection:
        return;
    // A bare key on its own line is stored as empty text only when missing values are allowed.
    case Kind::readingKey:
        if (!m_options.contains(ReadingOptions::allowMissingValues))
            raise(Error::incompleteKey, line);
        assignValue(QString(), top().key);
        pop();
        return;
    case Kind::readingValue:
        finishValue(top().key, top().tokens);
        pop();
        return;
    // A comment's collected tokens are dropped; comments never reach the table.
    case Kind::readingComment:
        pop();
        return;
    case Kind::readingSectionHeader:
    case Kind::finishingSectionHeader:
        raise(Error::incompleteSectionHeader, line);
    // The end of a header line is where the new section takes effect.
    case Kind::awaitingSectionStart:
        startSection();
        return;
    }
}

void INIParser::handleSectionOpen(const Token& token, quint64 line)
{
    switch (top().kind) {
    // "[" starts a header only at the start of a line; a second "[" in a header or one after a key
    // raises tooManyBrackets.
    case Kind::inSection:
        if (!m_options.contains(ReadingOptions::detectSections))
            raise(Error::sectionsNotAllowed, line);
        push(stateOf(Kind::readingSectionHeader));
        return;
    case Kind::readingValue:
    case Kind::readingComment:
        appendToken(token);
        return;
    default:
        raise(Error::tooManyBrackets, line);
    }
}

void INIParser::handleSectionClose(const Token& token, quint64 line)
{
    switch (top().kind) {
    case Kind::readingValue:
    case Kind::readingComment:
        appendToken(token);
        return;
    // "]" directly after "[" is the reset header "[]" and needs allowSectionReset; "]" at the
    // start of a line or after a key is also tooManyBrackets.
    case Kind::readingSectionHeader:
        if (!m_options.contains(ReadingOptions::allowSectionReset))
            raise(Error::tooManyBrackets, line);
        replaceTop(sectionState(Kind::awaitingSectionStart, std::nullopt));
        return;
    case Kind::finishingSectionHeader:
        replaceTop(sectionState(Kind::awaitingSectionStart, top().name));
        return;
    default:
        raise(Error::tooManyBrackets, line);
    }
}

// An identifier at the start of a line starts a key; a second one before "=", as in "a b = 1",
// raises missingSeparator.
void INIParser::handleIdentifier(const Token& token, quint64 line)
{
    switch (top().kind) {
    case Kind::inSection:
        push(keyState(Kind::readingKey, token.text));
        return;
    case Kind::readingKey:
        raise(Error::missingSeparator, line);
    case Kind::readingValue:
    case Kind::readingComment:
        appendToken(token);
        return;
    case Kind::readingSectionHeader:
        replaceTop(sectionState(Kind::finishingSectionHeader, token.text));
        return;
    // Whitespace is dropped in headers, so "[a b]" gives two identifiers and raises
    // invalidSectionName here.
    case Kind::finishingSectionHeader:
    case Kind::awaitingSectionStart:
        raise(Error::invalidSectionName, line);
    }
}

// Text tokens can never be key or section names; they are only allowed inside values and comments.
void INIParser::handleText(const Token& token, quint64 line)
{
    switch (top().kind) {
    case Kind::inSection:
        raise(Error::invalidKeyName, line);
    case Kind::readingKey:
        raise(Error::missingSeparator, line);
    case Kind::readingValue:
    case Kind::readingComment:
        appendToken(token);
        return;
    case Kind::readingSectionHeader:
    case Kind::finishingSectionHeader:
    case Kind::awaitingSectionStart:
        raise(Error::invalidSectionName, line);
    }
}

void INIParser::handleValueWord(const Token& token, quint64 line)
{
    if (top().kind == Kind::readingValue || top().kind == Kind::readingComment) {
        appendToken(token);
        return;
    }
    raise(Error::missingSeparator, line);
}

// Only the first "=" after a key separates it from the value; any later one is part of the value,
// and "=" at the start of a line has no key.
void INIParser::handleSeparator(const Token& token, quint64 line)
{
    switch (top().kind) {
    case Kind::readingKey:
        replaceTop(keyState(Kind::readingValue, top().key));
        return;
    case Kind::readingValue:
    case Kind::readingComment:
        appendToken(token);
        return;
    default:
        raise(Error::noKeyAvailable, line);
    }
}

// Only value and comment states collect tokens; every handler checks the state before calling
// this.
void INIParser::appendToken(const Token& token)
{
    if (top().kind != Kind::readingValue && top().kind != Kind::readingComment)
        invariantBroken("Can only add tokens to values or comments");
    top().tokens.append(token);
}

void INIParser::finishValue(const QString& key, QList<Token> tokens)
{
    // Whitespace at either end of a value is trimmed, so "a =" and "a =   " both store empty text.
    while (!tokens.isEmpty() && tokens.front().kind == TokenKind::whitespace)
        tokens.removeFirst();
    while (!tokens.isEmpty() && tokens.back().kind == TokenKind::whitespace)
        tokens.removeLast();

    if (tokens.isEmpty()) {
        assignValue(QString(), key);
        return;
    }
    // A value of several tokens is always text, and numbers and truth words are not detected in
    // it.
    if (tokens.size() > 1) {
        QString joined;
        for (const Token& token : std::as_const(tokens))
            joined += joinedForm(token);
        assignValue(joined, key);
        return;
    }

    // A single token is typed only when its option is set; otherwise it falls through to its text.
    const Token& token = tokens.front();
    const bool numbers = m_options.contains(ReadingOptions::detectNumericValues);
    const bool truths = m_options.contains(ReadingOptions::detectBooleanValues);
    const std::u32string word = toCodePoints(token.text);
    switch (token.kind) {
    case TokenKind::unsignedInteger:
        if (numbers)
            return assignValue(*unsignedIntegerValue(word), key);
        break;
    case TokenKind::signedInteger:
        if (numbers)
            return assignValue(*signedIntegerValue(word), key);
        break;
    case TokenKind::decimal:
        if (numbers)
            return assignValue(*decimalValue(word), key);
        break;
    case TokenKind::bareTrue:
        if (truths)
            return assignValue(true, key);
        break;
    case TokenKind::bareFalse:
        if (truths)
            return assignValue(false, key);
        break;
    // After trimming, a lone whitespace token cannot remain.
    case TokenKind::whitespace:
        invariantBroken("sole whitespace token should have been filtered out");
    case TokenKind::newline:
        invariantBroken("newline token should never appear in value token list");
    default:
        break;
    }
    // A quoted string gives its resolved text; every other single token its word or character.
    assignValue(token.kind == TokenKind::quotedString ? token.text : joinedForm(token), key);
}

// If both case options are set, lowercase wins.
QString INIParser::foldKey(const QString& key) const
{
    if (m_options.contains(ReadingOptions::lowercaseKeys))
        return key.toLower();
    if (m_options.contains(ReadingOptions::uppercaseKeys))
        return key.toUpper();
    return key;
}

// Values go to the section named by the base state, not the top state; a comment or value above it
// makes no difference.
void INIParser::assignValue(INIScalar value, const QString& key)
{
    const State& base = m_stack.front();
    if (base.kind != Kind::inSection)
        invariantBroken("base state is not a section state");
    // Section names are folded the same way as keys, so "[A]" and "[a]" share one table under
    // lowercaseKeys.
    const QString folded = foldKey(key);
    if (!base.name) {
        // At the top level the scalar is converted to a table value of the same kind.
        m_result.insert(folded, std::visit([](auto&& v) { return INIValue(v); }, std::move(value)));
        return;
    }
    // The section's table is changed where it stands: taking a copy out and storing it back
    // would copy the whole section for every key, quadratic in the section's length.
    const QString section = foldKey(*base.name);
    auto found = m_result.find(section);
    if (found == m_result.end() || !std::holds_alternative<INISection>(*found))
        found = m_result.insert(section, INISection()); // an earlier plain value of that name goes
    std::get<INISection>(*found).insert(folded, std::move(value));
}

// The whole stack is replaced by a single section state carrying the header's name, which is none
// after "[]". The lines that follow are then stored in that section.
void INIParser::startSection()
{
    const std::optional<QString> name = top().name;
    m_stack = {sectionState(Kind::inSection, name)};
}

// Renders a state as readable text, such as readingValue("k", [...]) with its collected tokens
// described one by one.
QString describe(const INIParser::State& state)
{
    const auto tokens = [&state] {
        QStringList parts;
        for (const Token& token : state.tokens)
            parts << describe(token);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    };
    const auto name = [&state] {
        return state.name ? QStringLiteral("\"%1\"").arg(*state.name) : QStringLiteral("none");
    };
    switch (state.kind) {
    case Kind::inSection: return QStringLiteral("inSection(%1)").arg(name());
    case Kind::finishingSectionHeader: return QStringLiteral("finishingSectionHeader(%1)").arg(name());
    case Kind::awaitingSectionStart: return QStringLiteral("awaitingSectionStart(%1)").arg(name());
    case Kind::readingKey: return QStringLiteral("readingKey(\"%1\")").arg(state.key);
    case Kind::readingValue: return QStringLiteral("readingValue(\"%1\", %2)").arg(state.key, tokens());
    case Kind::readingComment: return QStringLiteral("readingComment(%1)").arg(tokens());
    case Kind::readingSectionHeader: return QStringLiteral("readingSectionHeader");
    }
    // Reached only for a kind value outside the enum.
    return {};
}

} // namespace tessarin::ini
