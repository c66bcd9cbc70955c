/*
 * Checks the byte level of the INI codec: finding the Unicode form of the input from a leading
 * mark or from where zero bytes fall, decoding the bytes in that form, then parsing with the given
 * options. The reverse path writes a QVariantHash table as bytes in a chosen encoding. Malformed
 * input and text the encoding can't hold end in SerializationError::encodingError, while parse and
 * write errors from the layers below reach the caller unchanged.
 */
#include "INISerialization.h"
#include "IniTestSupport.h"

#include <gtest/gtest.h>

namespace tessarin::ini {
namespace {

using namespace testing;
using E = TextEncoding;
using Detected = INISerialization::DetectedEncoding;

// Each int is cast to char, so bytes above 0x7F can be listed without escape sequences.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

// The quoted value holds characters wider than one byte, so every encoding has multi-byte content
// to carry.
const QString noteText = QStringLiteral("[COMMENT]\nRESULT = \"메모 ü\"\n");

// The expected table comes straight from parsing the text, so every byte form is compared with the
// parser's own result.
INITable noteTable()
{
    return parseText(noteText);
}

// _detectUnicodeEncoding returns the form and how many leading mark bytes to skip: a found mark
// reports its length, without one the pattern of zero bytes decides the form with a skip of 0, and
// short or zero-free input falls back to UTF-8 with a skip of 0.
TEST(INISerialization, DetectsTheEncodingByMarkOrZeroBytes)
{
    const struct {
        QByteArray data;
        Detected detected;
    } cases[] = {
        {bytes({}), {E::utf8, 0}},
        {bytes({0x00}), {E::utf8, 0}},
        {bytes({0xEF, 0xBB, 0xBF}), {E::utf8, 3}},
        {bytes({0x00, 0x00, 0xFE, 0xFF}), {E::utf32BigEndian, 4}},
        {bytes({0xFF, 0xFE, 0x00, 0x00}), {E::utf32LittleEndian, 4}},
        {bytes({0xFF, 0xFE, 0x61, 0x00}), {E::utf16LittleEndian, 2}},
        {bytes({0xFF, 0xFE}), {E::utf16LittleEndian, 2}},
        {bytes({0xFE, 0xFF, 0x00}), {E::utf16BigEndian, 2}},
        {bytes({0x00, 0x00, 0x00, 0x61}), {E::utf32BigEndian, 0}},
        {bytes({0x61, 0x00, 0x00, 0x00}), {E::utf32LittleEndian, 0}},
        {bytes({0x00, 0x61, 0x00, 0x62}), {E::utf16BigEndian, 0}},
        {bytes({0x61, 0x00, 0x62, 0x00}), {E::utf16LittleEndian, 0}},
        {bytes({0x61, 0x62, 0x63, 0x00}), {E::utf8, 0}},
        {bytes({0x00, 0x61}), {E::utf16BigEndian, 0}},
        {bytes({0x61, 0x00, 0x62}), {E::utf16LittleEndian, 0}},
        {bytes({0x61, 0x62}), {E::utf8, 0}},
        {bytes({0xEF, 0xBB}), {E::utf8, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(INISerialization::_detectUnicodeEncoding(c.data.constData(), c.data.size()), c.detected)
            << c.data.toHex().toStdString();
}

// The same note must give the same table from UTF-8 with and without a mark and from each UTF-16
// and UTF-32 form, marked, unmarked and with the form named.
TEST(INISerialization, ReadsTheNoteInEveryUnicodeForm)
{
    const INITable expected = noteTable();
    const QByteArray utf8 = noteText.toUtf8();
    EXPECT_EQ(INISerialization::iniObject(utf8, std::nullopt, noteOptions), expected);
    EXPECT_EQ(INISerialization::iniObject(bytes({0xEF, 0xBB, 0xBF}) + utf8, std::nullopt, noteOptions), expected);
    for (const E encoding : {E::utf16LittleEndian, E::utf16BigEndian, E::utf32LittleEndian, E::utf32BigEndian}) {
        const QByteArray marked = *encodeText(noteText, encoding);
        EXPECT_EQ(INISerialization::iniObject(marked, std::nullopt, noteOptions), expected) << int(encoding);
        // Without its mark, the zero bytes of the ASCII "[" tell the form.
        const QByteArray unmarked = marked.mid(encoding == E::utf16LittleEndian || encoding == E::utf16BigEndian ? 2 : 4);
        EXPECT_EQ(INISerialization::iniObject(unmarked, std::nullopt, noteOptions), expected) << int(encoding);
        EXPECT_EQ(INISerialization::iniObject(unmarked, encoding, noteOptions), expected) << int(encoding);
    }
    // Empty input with the default arguments gives an empty table, not an error.
    EXPECT_TRUE(INISerialization::iniObject(QByteArray()).isEmpty());
}

TEST(INISerialization, ANamedEncodingSkipsNothing)
{
    // The mark is then a character of the text, and not one a key may begin with.
    const QByteArray marked = bytes({0xEF, 0xBB, 0xBF}) + QByteArray("k = 1");
    const auto error = errorOf([&] { INISerialization::iniObject(marked, E::utf8, noteOptions); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, SerializationError::atLine(SerializationError::Kind::invalidKeyName, 1));
    // A named single-byte encoding maps each byte to one character, so 0xE9 read as Latin-1 gives
    // é.
    EXPECT_EQ(INISerialization::iniObject(QByteArray("k = caf\xE9"), E::latin1).value("k"), INIValue(QStringLiteral("café")));
}

// Every row must end in the one encodingError value, whether the fault is a bad UTF-8 sequence, a
// byte count that doesn't fit the form, an unpaired surrogate, a code point above U+10FFFF or a
// byte outside named ASCII; most rows leave the form to detection.
TEST(INISerialization, MalformedBytesRaiseEncodingError)
{
    const struct {
        const char* what;
        QByteArray data;
        std::optional<E> encoding;
    } cases[] = {
        {"invalid UTF-8 lead", QByteArray("k = \xFF\xFE\xFD"), std::nullopt},
        {"lone continuation byte", QByteArray("k = a\x80"), std::nullopt},
        {"truncated final UTF-8 sequence", QByteArray("abc\xE2\x82"), std::nullopt},
        {"truncated two-byte sequence", QByteArray("k = \xC3"), std::nullopt},
        {"overlong slash", QByteArray("k = \xC0\xAF"), std::nullopt},
        {"overlong three bytes", QByteArray("k = \xE0\x80\xAF"), std::nullopt},
        {"surrogate in UTF-8", QByteArray("k = \xED\xA0\x80"), std::nullopt},
        {"above U+10FFFF in UTF-8", QByteArray("k = \xF4\x90\x80\x80"), std::nullopt},
        {"odd UTF-16 byte count", bytes({0xFF, 0xFE, 0x61, 0x00, 0x62}), std::nullopt},
        {"odd UTF-16BE count, no mark", bytes({0x00, 0x61, 0x00, 0x62, 0x00}), std::nullopt},
        {"lone high surrogate", bytes({0xFF, 0xFE, 0x61, 0x00, 0x00, 0xD8, 0x62, 0x00}), std::nullopt},
        {"high surrogate at the end", bytes({0xFE, 0xFF, 0x00, 0x61, 0xD8, 0x00}), std::nullopt},
        {"lone low surrogate", bytes({0xFE, 0xFF, 0xDC, 0x00, 0x00, 0x61}), std::nullopt},
        {"UTF-32 count not a multiple of 4", bytes({0xFF, 0xFE, 0x00, 0x00, 0x61, 0x00, 0x00}), std::nullopt},
        {"UTF-32 above U+10FFFF", bytes({0x00, 0x00, 0xFE, 0xFF, 0x00, 0x11, 0x00, 0x00}), std::nullopt},
        {"UTF-32 surrogate code point", bytes({0xFF, 0xFE, 0x00, 0x00, 0x00, 0xD8, 0x00, 0x00}), std::nullopt},
        {"ASCII above 0x7F", QByteArray("k = \xE9"), E::ascii},
    };
    for (const auto& c : cases) {
        const auto error = errorOf([&] { INISerialization::iniObject(c.data, c.encoding, noteOptions); });
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(*error, SerializationError::encodingError()) << c.what;
    }
}

// data writes the nested hash as a header and a key line, and the string value comes out in double
// quotes as UTF-8 by default.
TEST(INISerialization, WritesTablesAsBytes)
{
    const QVariantHash table{{"COMMENT", QVariantHash{{"RESULT", QStringLiteral("한글 note")}}}};
    EXPECT_EQ(INISerialization::data(table), QByteArray("[COMMENT]\nRESULT = \"") + QStringLiteral("한글").toUtf8() + " note\"\n");
    for (const E encoding : {E::utf16LittleEndian, E::utf16BigEndian, E::utf32LittleEndian, E::utf32BigEndian, E::utf8}) {
        // The bytes of each encoding are read back with detection, so whatever data writes must be
        // a form iniObject recognises.
        const QByteArray written = INISerialization::data(table, encoding);
        EXPECT_EQ(INISerialization::iniObject(written, std::nullopt, noteOptions), parseText("[COMMENT]\nRESULT = \"한글 note\""));
    }
    // Characters the chosen encoding can't hold, including a lone surrogate in a Unicode form,
    // must fail with encodingError.
    for (const auto& [text, encoding] : {std::pair{QStringLiteral("한글"), E::ascii}, std::pair{QStringLiteral("é"), E::ascii},
                                         std::pair{QStringLiteral("€"), E::latin1},
                                         std::pair{QString(QChar(0xD800)), E::utf8}, std::pair{QString(QChar(0xDC00)), E::utf16LittleEndian}}) {
        const auto error = errorOf([&] { INISerialization::data({{"k", text}}, encoding); });
        ASSERT_TRUE(error) << int(encoding);
        EXPECT_EQ(*error, SerializationError::encodingError());
    }
    // é fits Latin-1 as the single byte 0xE9 and is written unquoted.
    EXPECT_EQ(INISerialization::data({{"k", QStringLiteral("é")}}, E::latin1), QByteArray("k = \xE9\n"));
}

// iniObject and data let parser and writer errors through as they are, with the parser's line and
// the writer's key path.
TEST(INISerialization, ErrorsOfTheLayersBelowPassThroughUnchanged)
{
    const auto parseFailure = errorOf([] { INISerialization::iniObject(QByteArray("a = 1\n[b c]"), std::nullopt, noteOptions); });
    EXPECT_EQ(*parseFailure, SerializationError::atLine(SerializationError::Kind::invalidSectionName, 2));
    // A key containing a dot is rejected by the writer as invalidIdentifier at key path a.b.
    const auto writeFailure = errorOf([] { INISerialization::data({{"a.b", 1}}); });
    EXPECT_EQ(*writeFailure, SerializationError::atKeyPath(SerializationError::Kind::invalidIdentifier, "a.b"));
}

} // namespace
} // namespace tessarin::ini
