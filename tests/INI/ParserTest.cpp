/*
 * Checks how the INI parser turns text into a table of top-level values and sections, through the
 * parseText and parseError helpers and the ReadingOptions bit set. Single-token values become
 * typed scalars when the options ask for it, while values of several tokens are joined back as
 * text. Each option is switched by passing a raw option value, sections are shown to merge with
 * later keys winning, and each grammar error is compared by kind together with the line of the
 * token that caused it. The parser's state description and the bit-set operations of
 * ReadingOptions come last.
 */
#include "IniTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessarin::ini {
namespace {

using namespace testing;
using Error = SerializationError::Kind;
using O = ReadingOptions;

// Blank lines, whitespace-only text and lines holding only ; or # comments add nothing, so the
// table stays empty; the last text shows that = and brackets inside a comment are not parsed.
TEST(INIParser, EmptyAndCommentOnlyTextsGiveAnEmptyTable)
{
    for (const char* text : {"", "\n\n", "; only a comment\n  \n# another\n", "  \t  ", "; it's = [fine]\n"})
        EXPECT_TRUE(parseText(QString::fromUtf8(text)).isEmpty()) << text;
}

TEST(INIParser, ReadsTheNoteDocument)
{
    const INITable table = parseText("[COMMENT]\nRESULT = hello\n");
    // The single entry is the section; the key lives inside it and is reached through
    // sectionValue.
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(sectionValue(table, "COMMENT", "RESULT"), INIScalar(QStringLiteral("hello")));
    // The same without the final line break, with CR LF, and with blanks inside the brackets.
    EXPECT_EQ(parseText("[COMMENT]\nRESULT = hello"), table);
    EXPECT_EQ(parseText("[COMMENT]\r\nRESULT = hello\r\n"), table);
    // Blanks around the name inside the brackets are dropped, a ; comment after the header is
    // accepted, and blanks before a key are ignored.
    EXPECT_EQ(parseText("[ COMMENT ] ; the note\n  RESULT=hello"), table);
}

// Each value is parsed once with the default options, which type it, and once with an empty option
// set, which keeps every value as text; quotes always give a string, so "12" stays text, and an
// empty value gives an empty QString in both columns.
TEST(INIParser, TypesSingleTokenValues)
{
    // The typed column shows the number rules: -0 becomes unsigned 0, the largest quint64 stays an
    // integer, and one more than that falls back to a double.
    const struct {
        const char* value;
        INIScalar typed;  // with the note options
        INIScalar plain;  // with no options
    } cases[] = {
        {"12", quint64(12), QStringLiteral("12")},
        {"-12", qint64(-12), QStringLiteral("-12")},
        {"-0", quint64(0), QStringLiteral("-0")},
        {"18446744073709551615", quint64(18446744073709551615u), QStringLiteral("18446744073709551615")},
        {"1.5", 1.5, QStringLiteral("1.5")},
        {"1e5", 1e5, QStringLiteral("1e5")},
        {"18446744073709551616", 18446744073709551616.0, QStringLiteral("18446744073709551616")},
        {"yes", true, QStringLiteral("yes")},
        {"On", true, QStringLiteral("On")},
        {"FALSE", false, QStringLiteral("FALSE")},
        {"\"12\"", QStringLiteral("12"), QStringLiteral("12")},
        {"'yes'", QStringLiteral("yes"), QStringLiteral("yes")},
        {"plain", QStringLiteral("plain"), QStringLiteral("plain")},
        {"a.b", QStringLiteral("a.b"), QStringLiteral("a.b")},
        {"", QString(), QString()},
        {"[", QStringLiteral("["), QStringLiteral("[")},
        {"=", QStringLiteral("="), QStringLiteral("=")},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("key = ") + QString::fromUtf8(c.value);
        // std::visit lifts whichever alternative the case holds into an INIValue, so one
        // comparison covers integers, doubles, booleans and strings.
        EXPECT_EQ(parseText(text).value("key"), std::visit([](auto v) { return INIValue(v); }, c.typed)) << c.value;
        EXPECT_EQ(parseText(text, O()).value("key"), std::visit([](auto v) { return INIValue(v); }, c.plain)) << c.value;
    }
    // NaN is unequal to itself, so only isnan is checked; -inf reads as negative infinity.
    EXPECT_TRUE(std::isnan(std::get<double>(parseText("k = nan").value("k"))));
    EXPECT_EQ(std::get<double>(parseText("k = -inf").value("k")), -INFINITY);
}

// When more than one token follows the separator, no typing is done and the text from the first to
// the last token is kept with inner spacing as written and outer blanks trimmed; ; and # only
// start a comment after a blank, so inside a word they stay text.
TEST(INIParser, ValuesOfSeveralTokensAreRejoinedAsText)
{
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"key = 12 34", "12 34"},
        {"key = a = b", "a = b"},
        {"key = \"a b\" 'c'", "\"a b\" 'c'"},
        {"key = \"a\\\"b\" x", "\"a\"b\" x"},   // escapes are not restored
        {"key =   x  [y]  ", "x  [y]"},
        {"key = value ; note", "value"},
        {"key = value;note", "value;note"},
        {"key = a # b", "a"},
        {"key = yes no", "yes no"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseText(QString::fromUtf8(c.line)).value("key"), INIValue(QString::fromUtf8(c.value))) << c.line;
}

// Each block passes an explicit raw option value in place of the default set and checks what that
// changes.
TEST(INIParser, EachReadingOptionOnAndOff)
{
    // allowTrailingComments
    EXPECT_EQ(parseText("key = value ; note", O(0x1C7)).value("key"), INIValue(QStringLiteral("value ; note")));
    // With trailing comments off, a ; after a bare key or after a section header is an error, and
    // the kind tells which of the two it interrupted.
    EXPECT_EQ(parseError("key ; c", O(0x1C7))->kind(), Error::commentInterruptedKey);
    EXPECT_EQ(parseError("[S] ; c", O(0x1C7))->kind(), Error::commentInSectionHeader);
    // allowHashComments
    const O noHash(0x1CB);
    // With hash comments off, # is plain text inside a word and between blanks, while ; still
    // starts a comment.
    EXPECT_EQ(parseText("key = a#b", noHash).value("key"), INIValue(QStringLiteral("a#b")));
    EXPECT_EQ(parseText("key = a # b", noHash).value("key"), INIValue(QStringLiteral("a # b")));
    EXPECT_EQ(*parseError("ok = 1\n# comment", noHash), SerializationError::atLine(Error::invalidKeyName, 2));
    EXPECT_EQ(parseText("key = a ; b", noHash).value("key"), INIValue(QStringLiteral("a")));
    // allowMissingValues
    EXPECT_EQ(parseText("bare").value("bare"), INIValue(QString()));
    EXPECT_EQ(parseText("bare ; c").value("bare"), INIValue(QString()));
    EXPECT_EQ(*parseError("a = 1\nbare", O(0x14F)), SerializationError::atLine(Error::incompleteKey, 2));
    EXPECT_EQ(*parseError("bare ; c", O(0x14F)), SerializationError::atLine(Error::incompleteKey, 1));
    // detectSections
    EXPECT_EQ(*parseError("\n[S]", O(0x1CD)), SerializationError::atLine(Error::sectionsNotAllowed, 2));
    // allowSectionReset
    const INITable reset = parseText("[S]\na = 1\n[]\nb = 2");
    EXPECT_EQ(reset.value("b"), INIValue(quint64(2)));
    EXPECT_EQ(sectionValue(reset, "S", "a"), INIScalar(quint64(1)));
    EXPECT_EQ(*parseError("[S]\n[]", O(0xCF)), SerializationError::atLine(Error::tooManyBrackets, 2));
    // uppercaseKeys, lowercaseKeys (which wins), and no folding
    EXPECT_EQ(parseText("[sec]\nstraße = 1", O(0x1DF)).keys(), QStringList{"SEC"});
    EXPECT_EQ(sectionValue(parseText("[sec]\nstraße = 1", O(0x1DF)), "SEC", "STRASSE"), INIScalar(quint64(1)));
    EXPECT_EQ(parseText("[Sec]\nKey = 1", O(0x1FF)).keys(), QStringList{"sec"});
    // Once folded, [Sec] and [SEC] name one section and Key and key one key, so the later value 2
    // wins.
    EXPECT_EQ(sectionValue(parseText("[Sec]\nKey = 1\n[SEC]\nkey = 2", O(0x1EF)), "sec", "key"), INIScalar(quint64(2)));
    // Without a fold the key keeps its case as written.
    EXPECT_EQ(parseText("Key = 1").keys(), QStringList{"Key"});
}

// A repeated header reopens the same section and a repeated key keeps its last value, so A ends
// with x = 3 and z = 4.
TEST(INIParser, SectionsMergeAndLaterValuesWin)
{
    const INITable table = parseText("top = 1\n[A]\nx = 1\n[B]\ny = 2\n[A]\nx = 3\nz = 4\n[Empty]\n");
    EXPECT_EQ(table.size(), 3); // a header without keys leaves no entry
    EXPECT_EQ(std::get<INISection>(table.value("A")).size(), 2);
    EXPECT_EQ(sectionValue(table, "A", "x"), INIScalar(quint64(3)));
    EXPECT_EQ(sectionValue(table, "A", "z"), INIScalar(quint64(4)));

    // A section replaces a top-level key of its name, and a top-level key stored after [] replaces the section.
    EXPECT_TRUE(std::holds_alternative<INISection>(parseText("S = 1\n[S]\nk = v").value("S")));
    EXPECT_EQ(parseText("[S]\nk = v\n[]\nS = 1").value("S"), INIValue(quint64(1)));
    EXPECT_EQ(parseText("k = 1\nk = 2").value("k"), INIValue(quint64(2)));
}

// Each text must fail, and the whole error, kind and line, is compared; the line is where the
// offending token starts, so an unterminated string is reported on the line where it opened.
TEST(INIParser, GrammarErrorsCarryTheOffendingTokensLine)
{
    // Key and section names must be bare identifier words: a boolean word, a number or a quoted
    // string ends the name early, so the parser then expects = and reports missingSeparator.
    const struct {
        const char* text;
        Error kind;
        quint64 line;
        // Rows that give no options use the note set; the others pass their own raw value.
        O options = noteOptions;
    } cases[] = {
        {"= 1", Error::noKeyAvailable, 1},
        {"a = 1\n[ = ]", Error::noKeyAvailable, 2},
        {"[S =", Error::noKeyAvailable, 1},
        {"[S] =", Error::noKeyAvailable, 1},
        {"\n\nkey value", Error::missingSeparator, 3},
        {"yes = 1", Error::missingSeparator, 1},
        {"12 = x", Error::missingSeparator, 1},
        {"\"k\" = x", Error::missingSeparator, 1},
        {"key a.b = 1", Error::missingSeparator, 1},
        {"[12]", Error::missingSeparator, 1},
        {"[S] 1", Error::missingSeparator, 1},
        {"[S 'x']", Error::missingSeparator, 1},
        {"key.sub = 1", Error::invalidKeyName, 1},
        {"x = 1\n\n# c", Error::invalidKeyName, 3, O(0x1CB)},
        {"[a b]", Error::invalidSectionName, 1},
        {"[a.b]", Error::invalidSectionName, 1},
        {"[S] key = 1", Error::invalidSectionName, 1},
        {"[S] a.b", Error::invalidSectionName, 1},
        {"[a\nk = 1", Error::incompleteSectionHeader, 1},
        {"k = 1\n[", Error::incompleteSectionHeader, 2},
        {"[S", Error::incompleteSectionHeader, 1},
        {"[[a]]", Error::tooManyBrackets, 1},
        {"key [", Error::tooManyBrackets, 1},
        {"key ]", Error::tooManyBrackets, 1},
        {"]", Error::tooManyBrackets, 1},
        {"[S]]", Error::tooManyBrackets, 1},
        {"[S] [", Error::tooManyBrackets, 1},
        {"[S [", Error::tooManyBrackets, 1},
        {"[]", Error::tooManyBrackets, 1, O(0xCF)},
        {"[S ; c]", Error::commentInSectionHeader, 1},
        {"[ ; c]", Error::commentInSectionHeader, 1},
        {"[S] ; c", Error::commentInSectionHeader, 1, O(0x1C7)},
        {"k ; c", Error::commentInterruptedKey, 1, O(0x1C7)},
        {"a = 1\nk", Error::incompleteKey, 2, O(0x14F)},
        {"k\n", Error::incompleteKey, 1, O(0x14F)},
        {"k ; c", Error::incompleteKey, 1, O(0x14F)},
        {"\n[S]", Error::sectionsNotAllowed, 2, O(0x1CD)},
        {"k = \"open\nnext = 1", Error::unterminatedString, 1},
    };
    // ASSERT stops at the first text that parses without error, so the dereference below never
    // meets an empty result; what() is streamed to show the actual error when they differ.
    for (const auto& c : cases) {
        const auto error = parseError(QString::fromUtf8(c.text), c.options);
        ASSERT_TRUE(error) << c.text;
        EXPECT_EQ(*error, SerializationError::atLine(c.kind, c.line)) << c.text << " gave " << error->what();
    }
}

// describe prints a parser state as its kind with its key and pending tokens; a default State is
// inSection with no section.
TEST(INIParser, StateDiagnosticForms)
{
    INIParser::State state;
    state.kind = INIParser::State::Kind::readingValue;
    state.key = QStringLiteral("k");
    state.tokens = {Token::make(TokenKind::identifier, "v")};
    EXPECT_EQ(describe(state), "readingValue(\"k\", [identifier(\"v\")])");
    EXPECT_EQ(describe(INIParser::State{}), "inSection(none)");
}

// The expected raw values show detectNumericValues, detectSections and allowHashComments as 0x1,
// 0x2 and 0x4, and allowSectionReset as 0x100.
TEST(INIOptions, BitSetOperations)
{
    O set{O::detectSections, O::allowHashComments};
    EXPECT_EQ(set.rawValue, 0x6u);
    EXPECT_TRUE(set.contains(O::detectSections));
    EXPECT_FALSE(set.contains(O::detectNumericValues));
    set.insert(O::detectNumericValues);
    set.remove(O::allowHashComments);
    EXPECT_EQ(set.rawValue, 0x3u);
    EXPECT_EQ((set | O::allowSectionReset).rawValue, 0x103u);
    EXPECT_EQ((set & O::detectSections).rawValue, 0x2u);
    // XOR with 0x6 clears detectSections and sets allowHashComments: 0x3 ^ 0x6 = 0x5.
    EXPECT_EQ((set ^ O(0x6)).rawValue, 0x5u);
    EXPECT_TRUE(O(0x2).isSubset(set));
    EXPECT_TRUE(set.isDisjoint(O::lowercaseKeys));
    // noteOptions is exactly these seven options, with no key folding among them.
    EXPECT_EQ(noteOptions, (O{O::detectNumericValues, O::detectSections, O::allowHashComments, O::allowTrailingComments,
                              O::detectBooleanValues, O::allowMissingValues, O::allowSectionReset}));
}

} // namespace
} // namespace tessarin::ini
