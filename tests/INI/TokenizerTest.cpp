/*
 * Checks the lowest INI layer: bare words classified by their form alone into boolean, integer,
 * decimal, identifier or text kinds, the numeric converters and their limits, the character
 * classes, and the tokenizer that cuts text into tokens carrying a character offset and a line.
 * Quoted strings, line-break counting and unterminated strings are checked on the tokenizer. The
 * text forms of errors and tokens used in diagnostics come last.
 */
#include "CommaLocale.h"
#include "INIParser.h"
#include "INITokenizer.h"
#include "INIWords.h"
#include "INIWriter.h"
#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tessarin::ini {
namespace {

using testing::errorOf;

// Pulls tokens until nextToken gives none; an unterminated string throws out of this loop, which
// the error checks below rely on.
QList<ParsedToken> tokensOf(const QString& text)
{
    INITokenizer tokenizer(text);
    QList<ParsedToken> tokens;
    while (auto token = tokenizer.nextToken())
        tokens << *token;
    return tokens;
}

QList<TokenKind> kindsOf(const QString& text)
{
    QList<TokenKind> kinds;
    for (const ParsedToken& token : tokensOf(text))
        kinds << token.data.kind;
    return kinds;
}

// yes/no, true/false and on/off in any case are booleans; an integer fitting quint64 is unsigned
// even with a - or + sign, a negative fitting qint64 is signed, and out-of-range integers,
// fractions, exponents, hex, inf and nan are decimal; other words of identifier characters are
// identifiers, and anything else, the empty word included, is text.
TEST(INIWords, BareWordsAreClassifiedByFormAlone)
{
    using K = TokenKind;
    const struct {
        const char* word;
        TokenKind kind;
    } cases[] = {
        {"true", K::bareTrue}, {"TRUE", K::bareTrue}, {"Yes", K::bareTrue}, {"oN", K::bareTrue},
        {"false", K::bareFalse}, {"OFF", K::bareFalse}, {"no", K::bareFalse}, {"nO", K::bareFalse},
        {"0", K::unsignedInteger}, {"-0", K::unsignedInteger}, {"-000", K::unsignedInteger},
        {"+7", K::unsignedInteger}, {"007", K::unsignedInteger},
        {"18446744073709551615", K::unsignedInteger},
        {"-1", K::signedInteger}, {"-9223372036854775808", K::signedInteger},
        {"18446744073709551616", K::decimal}, {"-9223372036854775809", K::decimal},
        {"1.5", K::decimal}, {"1e5", K::decimal}, {"-.5", K::decimal}, {"1.", K::decimal},
        {"inf", K::decimal}, {"-Infinity", K::decimal}, {"nan", K::decimal}, {"NaN", K::decimal},
        {"0x1F", K::decimal}, {"0x1p3", K::decimal}, {"1e999", K::decimal},
        {"1_000", K::identifier}, {"-", K::identifier}, {"über", K::identifier}, {"1st", K::identifier},
        {"Größe", K::identifier}, {"한글", K::identifier}, {"trueish", K::identifier}, {"yess", K::identifier},
        {"a.b", K::text}, {"a/b", K::text}, {"+", K::text}, {"a;b", K::text}, {"a#b", K::text},
        {"1,5", K::text}, {"it's", K::text}, {"0x", K::identifier}, {"1e", K::identifier},
        {"", K::text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyBareWord(QString::fromUtf8(c.word)), c.kind) << c.word;
}

TEST(INIWords, NumbersReadTheSameInADecimalCommaLocale)
{
    // Qt moves the process to the user's locale; a decimal comma locale must not change anything.
    tessarin::testing::CommaLocale comma;
    // If the comma locale can't be set, the checks below would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(comma.active()) << tessarin::testing::CommaLocale::kMissing;
    EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);   // the locale really reads the comma
    // decimalValue reads a dot whatever the process locale, so 1,5 is refused and classifies as
    // text.
    EXPECT_EQ(decimalValue(U"1.5"), 1.5);
    EXPECT_EQ(decimalValue(U"1,5"), std::nullopt);
    EXPECT_EQ(classifyBareWord(QStringLiteral("1.5")), TokenKind::decimal);
    EXPECT_EQ(classifyBareWord(QStringLiteral("1,5")), TokenKind::text);
    const INITable table = INIParser::parse(QStringLiteral("[S]\nk = 2.25\nn = 1e-3\n"), ReadingOptions(0x1CF));
    EXPECT_EQ(std::get<INISection>(table.value("S")).value("k"), INIScalar(2.25));
    EXPECT_EQ(std::get<INISection>(table.value("S")).value("n"), INIScalar(1e-3));
    // The writer's text for a double keeps the dot as well.
    EXPECT_EQ(INIWriter::floatingPointText(2.25), "2.25");
}

// -0 fits unsigned as 0 and -9223372036854775808 is exactly the qint64 minimum, while one past the
// maximum is refused; 1e999 overflows to infinity instead of failing, and trailing characters make
// the whole word invalid.
TEST(INIWords, IntegerAndDecimalLimits)
{
    EXPECT_EQ(unsignedIntegerValue(U"-0"), 0u);
    EXPECT_EQ(unsignedIntegerValue(U"-1"), std::nullopt); // never wrapped round
    EXPECT_EQ(signedIntegerValue(U"-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(signedIntegerValue(U"9223372036854775808"), std::nullopt);
    EXPECT_EQ(decimalValue(U"1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(decimalValue(U"1.5x"), std::nullopt);
    // The explicit length keeps the NUL inside the view, so the whole view must be read and not
    // stop at the terminator.
    EXPECT_EQ(decimalValue(std::u32string_view(U"1\0", 2)), std::nullopt);
}

// Whitespace includes no-break and wide spaces; line-break characters are never whitespace but do
// end a word, like brackets, = and space; identifier characters take in Unicode letters, marks and
// number forms besides _ and -, but not punctuation, zero-width or mark characters, NUL or +.
TEST(INIWords, CharacterClasses)
{
    for (const char32_t c : {U' ', U'\t', U'\u00A0', U'\u3000', U'\u2003'})
        EXPECT_TRUE(isWhitespace(c)) << quint32(c);
    for (const char32_t c : {U'\n', U'\r', U'\v', U'\f', U'\u0085', U'\u2028', U'\u2029'}) {
        EXPECT_TRUE(isLineBreak(c)) << quint32(c);
        EXPECT_FALSE(isWhitespace(c)) << quint32(c);
        EXPECT_TRUE(isWordTerminator(c)) << quint32(c);
    }
    for (const char32_t c : {U'[', U']', U'=', U' '})
        EXPECT_TRUE(isWordTerminator(c));
    for (const char32_t c : {U'a', U'Z', U'_', U'-', U'7', U'\u0301', U'\u00B2', U'\u2167', U'\U00010400'})
        EXPECT_TRUE(isIdentifierCharacter(c)) << quint32(c);
    for (const char32_t c : {U'.', U'/', U';', U'#', U'\u200B', U'\uFEFF', U'\0', U'+'})
        EXPECT_FALSE(isIdentifierCharacter(c)) << quint32(c);
}

// A run of blanks is one whitespace token and = is the separator; ; or # is a comment marker only
// as a token of its own, so inside a word it stays text.
TEST(INITokenizer, CutsLinesIntoTokens)
{
    using K = TokenKind;
    EXPECT_TRUE(tokensOf(QString()).isEmpty());
    EXPECT_EQ(kindsOf("key=value"), (QList<K>{K::identifier, K::separator, K::identifier}));
    EXPECT_EQ(kindsOf("key = 12"), (QList<K>{K::identifier, K::whitespace, K::separator, K::whitespace, K::unsignedInteger}));
    EXPECT_EQ(kindsOf("a;b"), QList<K>{K::text});
    EXPECT_EQ(kindsOf("a#b"), QList<K>{K::text});
    EXPECT_EQ(kindsOf("a ;b"), (QList<K>{K::identifier, K::whitespace, K::commentMarker, K::identifier}));
    EXPECT_EQ(kindsOf("[S]\t# c"), (QList<K>{K::sectionOpen, K::identifier, K::sectionClose, K::whitespace,
                                            K::commentMarker, K::whitespace, K::identifier}));
    // A quote opens a string only at the start of a token.
    EXPECT_EQ(kindsOf("it's fine"), (QList<K>{K::text, K::whitespace, K::identifier}));

    const QList<ParsedToken> tokens = tokensOf("k = \u00A0x y");
    ASSERT_EQ(tokens.size(), 7);
    // Positions are character offsets from the start of the text with a line: the blank and the
    // no-break space form one whitespace token at offset 3, and x starts at offset 5.
    EXPECT_EQ(tokens[3], (ParsedToken{3, 1, Token::make(K::whitespace, " \u00A0")}));
    EXPECT_EQ(tokens[4], (ParsedToken{5, 1, Token::make(K::identifier, "x")}));
}

TEST(INITokenizer, LineBreaksEndTheirOwnLine)
{
    const QList<ParsedToken> crlf = tokensOf("x\r\ny");
    ASSERT_EQ(crlf.size(), 3);
    EXPECT_EQ(crlf[1], (ParsedToken{1, 1, Token::make(TokenKind::newline)}));
    EXPECT_EQ(crlf[2], (ParsedToken{3, 2, Token::make(TokenKind::identifier, "y")}));

    const QList<ParsedToken> lflf = tokensOf("x\n\ny");
    ASSERT_EQ(lflf.size(), 4);
    EXPECT_EQ(lflf[1].line, 1u);
    EXPECT_EQ(lflf[2].line, 2u);
    EXPECT_EQ(lflf[3].line, 3u);

    // LF CR is two breaks; every other break character is one.
    const QList<ParsedToken> mixed = tokensOf(QString::fromUtf8("a\n\rb\u2028c\u0085d\x0b" "e\x0c" "f"));
    QList<quint64> lines;
    for (const ParsedToken& token : mixed)
        lines << token.line;
    // Each break token carries the line it ends and the next token the following one: a and LF on
    // 1, CR on 2, b and U+2028 on 3, and so on up to f on 7.
    EXPECT_EQ(lines, (QList<quint64>{1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7}));
}

// Inside quotes a backslash escapes only the string's own quote and the backslash; any other
// backslash stays with the next character, and the other quote kind, ; # = and brackets are plain
// content.
TEST(INITokenizer, QuotedStringsResolveOnlyTheirTwoEscapes)
{
    const struct {
        const char* source;
        const char* text;
        bool doubleQuoted;
    } cases[] = {
        {R"("a\"b")", R"(a"b)", true},
        {R"('a\'b')", "a'b", false},
        {R"("a\\b")", R"(a\b)", true},
        {R"("a\b")", R"(a\b)", true},
        {R"("a\n")", R"(a\n)", true},
        {R"('say "hi"')", R"(say "hi")", false},
        {R"("it's")", "it's", true},
        {R"("")", "", true},
        {R"("; # = [ ]")", "; # = [ ]", true},
        {R"('a\"')", R"(a\")", false},
    };
    for (const auto& c : cases) {
        const QList<ParsedToken> tokens = tokensOf(QString::fromUtf8(c.source));
        ASSERT_EQ(tokens.size(), 1) << c.source;
        // Whether double quotes were used is part of the expected token, so the kind of quote must
        // match as well as the text.
        EXPECT_EQ(tokens[0].data, Token::quoted(QString::fromUtf8(c.text), c.doubleQuoted)) << c.source;
    }
}

// The error line is where the quote opened: an unclosed string is cut by the first line break,
// U+2028 included, a backslash before the closing quote or the break doesn't close the string, and
// a quote after ; still opens one since comments are not skipped.
TEST(INITokenizer, UnterminatedStringsCarryTheLineWhereTheyOpened)
{
    const struct {
        const char* source;
        quint64 line;
    } cases[] = {
        {"\"abc", 1},         {"a\n\nk = 'abc", 3}, {"k = \"ab\nc\"", 1}, {"\"abc\\", 1},
        {"x\n\"a\\\nb\"", 2}, {"\"", 1},            {"'a\u2028'", 1},     {"; a comment 'quoted", 1},
        {"\"a\\\"", 1},
    };
    for (const auto& c : cases) {
        const auto error = errorOf([&] { tokensOf(QString::fromUtf8(c.source)); });
        ASSERT_TRUE(error) << c.source;
        EXPECT_EQ(error->kind(), SerializationError::Kind::unterminatedString) << c.source;
        EXPECT_EQ(error->line(), c.line) << c.source;
    }
}

// Range-for over the tokenizer ends at the first error without throwing, so only the four tokens
// before the open quote are seen.
TEST(INITokenizer, SequenceFormDropsTheErrorAndStops)
{
    INITokenizer tokenizer(QStringLiteral("a = \"open"));
    QList<TokenKind> kinds;
    for (const ParsedToken& token : tokenizer)
        kinds << token.data.kind;
    EXPECT_EQ(kinds, (QList<TokenKind>{TokenKind::identifier, TokenKind::whitespace, TokenKind::separator,
                                       TokenKind::whitespace}));
}

// what() spells an error as its kind with named fields, tokens print as kind with their text, and
// positioned tokens as offset@line:token; the kinds' raw numbers are fixed at the values shown.
TEST(INITokenizer, DiagnosticForms)
{
    EXPECT_EQ(kindName(SerializationError::Kind::unexpectedInput), "unexpectedInput");
    EXPECT_EQ(int(SerializationError::Kind::tokenSequencingError), 4);
    EXPECT_EQ(int(SerializationError::Kind::encodingError), 16);
    EXPECT_STREQ(SerializationError::atLine(SerializationError::Kind::incompleteKey, 3).what(), "incompleteKey(line: 3)");
    EXPECT_STREQ(SerializationError::unsupportedType("S.k", "QVariantList").what(),
                 "unsupportedType(keyPath: \"S.k\", type: QVariantList)");
    EXPECT_STREQ(SerializationError::unexpectedInput(U'x', 2).what(), "unexpectedInput(character: U+0078, line: 2)");
    EXPECT_EQ(describe(Token::quoted("a b", false)), "quotedString(\"a b\", single)");
    EXPECT_EQ(describe(ParsedToken{4, 2, Token::make(TokenKind::identifier, "k")}), "4@2:identifier(\"k\")");
    EXPECT_EQ(describe(Token::make(TokenKind::separator)), "separator");
}

} // namespace
} // namespace tessarin::ini
