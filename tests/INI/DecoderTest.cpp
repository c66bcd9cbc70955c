/*
 * Exercises INIDecoder from both sides: whole records decoded from text, and hand-driven reads
 * through keyed, single-value and further decoders inside decodeWith callbacks or the static
 * reading hooks of Probe and InnerProbe. Each test checks what is read or the exact kind, coding
 * path and message of the DecodingError thrown. The records nest at most one level: root entries
 * and sections, with no arrays. A hook must be assigned before the decode that runs it.
 */
#include "IniTestSupport.h"
#include "TypedRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessarin::ini {
namespace {

using namespace testing;
using DKind = DecodingError::Kind;

// The path every failed read of the note record's RESULT value reports, under the COMMENT section.
const CodingPath notePath = makePath({"COMMENT", "RESULT"});

// ASSERT_TRUE leaves the helper early when nothing was thrown, so the later checks never touch an
// empty result. The path is compared as text first, so a mismatch prints readably, and then by
// value, which also compares integer key parts.
void expectDecodingError(const std::function<void()>& f, DKind kind, const CodingPath& path, const QString& message)
{
    const auto error = thrown<DecodingError>(f);
    ASSERT_TRUE(error) << message.toStdString();
    EXPECT_EQ(error->kind(), kind) << message.toStdString();
    EXPECT_EQ(pathText(error->codingPath()), pathText(path)) << message.toStdString();
    EXPECT_EQ(error->codingPath(), path) << message.toStdString();
    EXPECT_EQ(QString::fromUtf8(error->what()), message);
}

TEST(INIDecoder, ReadsTheNoteRecordAndMatchesKeysExactly)
{
    EXPECT_EQ(readNoteValue<QString>("hello"), "hello");
    // Keys match case-sensitively, so a lowercase key in the section counts as absent, reported at
    // the full path COMMENT.RESULT.
    expectDecodingError([] { INIDecoder(false).decode<Sectioned<Field<QString>>>("[COMMENT]\nresult = hello\n"); },
                        DKind::keyNotFound, notePath, "No value associated with key RESULT (\"RESULT\").");
    // A lowercase section name fails one level up: the error's key is COMMENT, with no integer
    // value, and the path ends at COMMENT.
    const auto error = thrown<DecodingError>([] { INIDecoder(false).decode<Sectioned<Field<QString>>>("[comment]\n"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->key(), (CodingKey{"COMMENT", std::nullopt}));
    EXPECT_EQ(error->codingPath(), makePath({"COMMENT"}));
}

TEST(INIDecoder, ConvertsOnlyMatchingKinds)
{
    EXPECT_EQ(readNoteValue<quint8>("42"), 42);
    EXPECT_EQ(readNoteValue<int>("42"), 42);
    EXPECT_EQ(readNoteValue<qint64>("42"), 42);
    // "42.0" reads as a Double, while "42" is refused as one in the table below. Integer and
    // decimal spellings are kept apart.
    EXPECT_EQ(readNoteValue<double>("42.0"), 42.0);
    EXPECT_EQ(readNoteValue<qint8>("-128"), -128);
    EXPECT_EQ(readNoteValue<quint64>("18446744073709551615"), 18446744073709551615u);
    EXPECT_EQ(readNoteValue<qint64>("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(readNoteValue<float>("1.5"), 1.5f);
    // A float out of range gives infinity of the matching sign rather than an error.
    EXPECT_EQ(readNoteValue<float>("1e300"), INFINITY);
    EXPECT_EQ(readNoteValue<float>("-1e300"), -INFINITY);
    // Past FLT_MAX a value rounds to it up to half a step beyond, and to infinity from there on.
    EXPECT_EQ(readNoteValue<float>("3.4028235e38"), FLT_MAX);
    EXPECT_EQ(readNoteValue<float>("-3.4028235e38"), -FLT_MAX);
    // This literal is exactly half a step beyond FLT_MAX, and that midpoint already gives
    // infinity.
    EXPECT_EQ(readNoteValue<float>("3.4028235677973366e38"), INFINITY);
    EXPECT_TRUE(std::isnan(readNoteValue<double>("nan")));
    EXPECT_TRUE(std::isnan(readNoteValue<float>("nan")));
    // The truth words are matched without regard to case, as "TRUE" shows.
    for (const char* truth : {"yes", "on", "true", "TRUE"})
        EXPECT_TRUE(readNoteValue<bool>(truth)) << truth;
    EXPECT_FALSE(readNoteValue<bool>("off"));
    // A quoted value reads as text without its quotes. Unquoted "12" is refused as a String below.
    EXPECT_EQ(readNoteValue<QString>("\"12\""), "12");

    // Number kinds fail as typeMismatch with a "No X was found" message. Bool and String fail as
    // valueNotFound with an "Expected ... value" message. A quoted number is no number, "1" is no
    // Bool, and every out-of-range integer is refused rather than clipped.
    const struct {
        std::function<void()> read;
        DKind kind;
        const char* message;
    } failures[] = {
        {[] { readNoteValue<double>("42"); }, DKind::typeMismatch, "No Double was found at path COMMENT.RESULT"},
        {[] { readNoteValue<float>("42"); }, DKind::typeMismatch, "No Float was found at path COMMENT.RESULT"},
        {[] { readNoteValue<qint64>("42.0"); }, DKind::typeMismatch, "No Int64 was found at path COMMENT.RESULT"},
        {[] { readNoteValue<int>("42.0"); }, DKind::typeMismatch, "No Int32 was found at path COMMENT.RESULT"},
        {[] { readNoteValue<quint8>("300"); }, DKind::typeMismatch, "No UInt8 was found at path COMMENT.RESULT"},
        {[] { readNoteValue<quint64>("-1"); }, DKind::typeMismatch, "No UInt64 was found at path COMMENT.RESULT"},
        {[] { readNoteValue<qint64>("18446744073709551615"); }, DKind::typeMismatch, "No Int64 was found at path COMMENT.RESULT"},
        {[] { readNoteValue<qint8>("-129"); }, DKind::typeMismatch, "No Int8 was found at path COMMENT.RESULT"},
        {[] { readNoteValue<qint16>("\"5\""); }, DKind::typeMismatch, "No Int16 was found at path COMMENT.RESULT"},
        {[] { readNoteValue<quint32>("yes"); }, DKind::typeMismatch, "No UInt32 was found at path COMMENT.RESULT"},
        {[] { readNoteValue<bool>("1"); }, DKind::valueNotFound, "Expected Bool value but found something else."},
        {[] { readNoteValue<bool>("\"yes\""); }, DKind::valueNotFound, "Expected Bool value but found something else."},
        {[] { readNoteValue<QString>("true"); }, DKind::valueNotFound, "Expected String value but found something else."},
        {[] { readNoteValue<QString>("12"); }, DKind::valueNotFound, "Expected String value but found something else."},
    };
    for (const auto& failure : failures)
        expectDecodingError(failure.read, failure.kind, notePath, QString::fromUtf8(failure.message));
}

TEST(INIDecoder, EmptyValuesAndAbsentKeys)
{
    // An empty value is a present, empty string.
    EXPECT_EQ(readNoteValue<QString>(""), "");
    const QByteArray document = "[S]\nk =\n";
    for (const bool omit : {false, true}) {
        decodeWith(document, [omit](const Decoder& d) {
            const auto section = d.container<Key>().nestedContainer<Key>(Key::S);
            // The flag passed to decodeWith decides whether an empty value counts as nil. Without
            // it, decodeNil is false.
            EXPECT_EQ(section.decodeNil(Key::k), omit);
            // The empty entry is contained either way.
            EXPECT_TRUE(section.contains(Key::k));
            EXPECT_FALSE(section.contains(Key::missing));
            EXPECT_EQ(section.decodeIfPresent<int>(Key::missing), std::nullopt);
            // With the flag, the empty value is nil and so absent to decodeIfPresent. Without it,
            // the empty text is present and fails as an Int32.
            if (omit)
                EXPECT_EQ(section.decodeIfPresent<int>(Key::k), std::nullopt);
            else
                expectDecodingError([&] { section.decodeIfPresent<int>(Key::k); }, DKind::typeMismatch,
                                    makePath({"k"}), "No Int32 was found at path k");
            // decodeNil on an absent key throws rather than returning false.
            expectDecodingError([&] { section.decodeNil(Key::missing); }, DKind::keyNotFound, makePath({"missing"}),
                                "No value associated with key missing (\"missing\").");
        }, omit);
    }
}

TEST(INIDecoder, NestingAndTableErrors)
{
    // A record field whose key names a plain value.
    expectDecodingError([] { INIDecoder(false).decode<Sectioned<Field<QString>>>("COMMENT = 1\n"); },
                        DKind::typeMismatch, makePath({"COMMENT"}), "No Table was found at path COMMENT");
    // A record field of a section record: missing, then present.
    expectDecodingError([] { INIDecoder(false).decode<Sectioned<Sectioned<Field<QString>>>>("[COMMENT]\nx = 1\n"); },
                        DKind::keyNotFound, makePath({"COMMENT", "COMMENT"}),
                        "No value associated with key COMMENT (\"COMMENT\").");
    // A value at the third level is refused with kind keyNotFound and a nesting message instead of
    // the usual "No value associated" text.
    const auto deep = thrown<DecodingError>(
        [] { INIDecoder(false).decode<Sectioned<Sectioned<Field<QString>>>>("[COMMENT]\nCOMMENT = 1\n"); });
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->kind(), DKind::keyNotFound);
    EXPECT_EQ(deep->key().stringValue, "COMMENT");
    EXPECT_EQ(deep->codingPath(), makePath({"COMMENT", "COMMENT"}));
    EXPECT_STREQ(deep->what(), "INI does not support nesting more than 1 level");

    decodeWith("a = 1\n[S]\nk = v\n", [](const Decoder& d) {
        const auto root = d.container<Key>();
        // Asking for a nested table at a plain entry gives valueNotFound, unlike the typeMismatch
        // of decoding a record there.
        expectDecodingError([&] { root.nestedContainer<Key>(Key::a); }, DKind::valueNotFound, makePath({"a"}),
                            "Expected Table value but found something else.");
        // Unkeyed containers are refused at every level, with an empty path.
        expectDecodingError([&] { d.unkeyedContainer(); }, DKind::typeMismatch, {}, "Arrays are not supported by INI");
        expectDecodingError([&] { root.nestedUnkeyedContainer(Key::a); }, DKind::typeMismatch, {},
                            "Arrays are not supported by INI");
        // The root is a table, so it does not read as a single String.
        expectDecodingError([&] { d.singleValueContainer().decode<QString>(); }, DKind::valueNotFound, {},
                            "Expected String value but found something else.");
        // Reads through a nested reader report paths without the nesting key.
        const auto section = root.nestedContainer<Key>(Key::S);
        EXPECT_TRUE(section.codingPath().isEmpty());
        expectDecodingError([&] { section.decode<int>(Key::k); }, DKind::typeMismatch, makePath({"k"}),
                            "No Int32 was found at path k");
        expectDecodingError([&] { section.nestedUnkeyedContainer(Key::k); }, DKind::typeMismatch, {},
                            "Arrays are not supported by INI");
        // A further decoder reads the reader's own table, with the key on its path.
        const Decoder further = root.superDecoder(Key::S);
        EXPECT_EQ(further.codingPath(), makePath({"S"}));
        EXPECT_EQ(further.container<Key>().decode<quint64>(Key::a), 1u);
        // A further decoder with no key reads the root table, where section S is still reachable.
        EXPECT_EQ(root.superDecoder().container<Key>().nestedContainer<Key>(Key::S).decode<QString>(Key::k), "v");
    });

    // Below a section the further decoder is too deep.
    InnerProbe::reading = [](const Decoder& d) {
        // Inside section S a further decoder would be a second nesting level, so it is refused
        // with the path S.k.
        expectDecodingError([&] { d.container<Key>().superDecoder(Key::k); }, DKind::keyNotFound,
                            makePath({"S", "k"}), "INI does not support nesting more than 1 level");
        // A record decoder keeps its own key on the path, unlike the nested reader above, so
        // errors read S.k.
        expectDecodingError([&] { d.container<Key>().decode<int>(Key::k); }, DKind::typeMismatch,
                            makePath({"S", "k"}), "No Int32 was found at path S.k");
    };
    // Decoding InnerProbe at S runs the hook set just above.
    decodeWith("[S]\nk = v\n", [](const Decoder& d) { d.container<Key>().decode<InnerProbe>(Key::S); });
}

TEST(INIDecoder, AFailedReadThatIsCaughtLeavesThePathAsItWas)
{
    InnerProbe::reading = [](const Decoder& d) {
        EXPECT_EQ(d.codingPath(), makePath({"S"}));
        EXPECT_EQ(d.container<Key>().decode<QString>(Key::k), "v");
    };
    decodeWith("a = text\n[S]\nk = v\n", [](const Decoder& d) {
        const auto root = d.container<Key>();
        // Both failures are caught here. The test then checks that neither left its key on the
        // decoder's path.
        EXPECT_THROW(root.decode<int>(Key::a), DecodingError);
        EXPECT_THROW(root.decode<int>(Key::missing), DecodingError);
        EXPECT_TRUE(d.codingPath().isEmpty());
        root.decode<InnerProbe>(Key::S); // would fail the depth check if the failed keys had stayed
    });
}

TEST(INIDecoder, SingleValueReadersAndKeys)
{
    InnerProbe::reading = [](const Decoder& d) {
        // The single-value reader of a record decoded at a reports a as its path.
        const auto single = d.singleValueContainer();
        EXPECT_EQ(single.codingPath(), makePath({"a"}));
        EXPECT_EQ(single.decode<quint16>(), 7);
        // A non-empty value is never nil.
        EXPECT_FALSE(single.decodeNil());
        expectDecodingError([&] { single.decode<bool>(); }, DKind::valueNotFound, makePath({"a"}),
                            "Expected Bool value but found something else.");
        // userInfo set on the INIDecoder reaches decoders created for nested records.
        EXPECT_EQ(d.userInfo().value("who"), QVariant("tests"));
    };
    INIDecoder decoder(false);
    decoder.userInfo.insert("who", "tests");
    Probe::reading = [](const Decoder& d) {
        const auto root = d.container<Key>();
        root.decode<InnerProbe>(Key::a);
        // Sorting makes the comparison independent of the order allKeys returns.
        QList<Key> keys = root.allKeys();
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (QList<Key>{Key::a, Key::S})); // "unknown" is no key of the set
        EXPECT_EQ(d.userInfo().value("who"), QVariant("tests"));
    };
    decoder.decode<Probe>("a = 7\nunknown = 1\n[S]\nk = v\n");
    // The same decoder is reused for a second document, whose last line has no trailing newline.
    EXPECT_EQ(decoder.decode<Sectioned<Field<QString>>>("[COMMENT]\nRESULT = x").COMMENT.RESULT, "x");
    // A bare String cannot be decoded from a document's root table.
    expectDecodingError([] { INIDecoder(false).decode<QString>("k = v"); }, DKind::valueNotFound, {},
                        "Expected String value but found something else.");
}

TEST(INIDecoder, UnreadableDocumentsRaiseTheTextSideError)
{
    const struct {
        QByteArray bytes;
        SerializationError error;
    } cases[] = {
        {"[COMMENT]\nRESULT = \xFF\n", SerializationError::encodingError()},
        {"[COMMENT]\nRESULT = \"open\n", SerializationError::atLine(SerializationError::Kind::unterminatedString, 2)},
        {"[COMMENT\nRESULT = x\n", SerializationError::atLine(SerializationError::Kind::incompleteSectionHeader, 1)},
        {"\xFF\xFE[", SerializationError::encodingError()}, // an odd UTF-16 byte count
    };
    for (const auto& c : cases) {
        // Errors from the text layer come through as the SerializationError itself, compared
        // whole: kind and line number.
        const auto error = errorOf([&] { INIDecoder(false).decode<Sectioned<Field<QString>>>(c.bytes); });
        ASSERT_TRUE(error) << c.error.what();
        EXPECT_EQ(*error, c.error) << error->what();
    }
}

} // namespace
} // namespace tessarin::ini
