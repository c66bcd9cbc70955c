/*
 * Exercises INIEncoder: how keyed writes become root entries and sections, how optional and nil
 * values are written and read back, and where depth and text errors arise. Bodies are supplied
 * through the static writing hooks of Probe and InnerProbe, or through encodeWith callbacks. Each
 * expectation compares the exact text written or the error raised.
 */
#include "IniTestSupport.h"
#include "TypedRecords.h"

#include <gtest/gtest.h>

namespace tessarin::ini {
namespace {

using namespace testing;
using Error = SerializationError::Kind;

// Every depth refusal is an EncodingError of kind invalidValue, with the path where the value
// would have gone.
void expectInvalidValue(const std::function<void()>& f, const CodingPath& path, const QString& message)
{
    const auto error = thrown<EncodingError>(f);
    ASSERT_TRUE(error) << message.toStdString();
    EXPECT_EQ(error->kind(), EncodingError::Kind::invalidValue);
    EXPECT_EQ(error->codingPath(), path);
    EXPECT_EQ(QString::fromUtf8(error->what()), message);
}

TEST(INIEncoder, WritesTheNoteRecord)
{
    EXPECT_EQ(INIEncoder().encode(Sectioned<Field<QString>>{{"hello"}}), "[COMMENT]\nRESULT = hello\n");
    // A value containing a semicolon is written in double quotes.
    EXPECT_EQ(INIEncoder().encode(Sectioned<Field<QString>>{{"Blood flow; good"}}),
              "[COMMENT]\nRESULT = \"Blood flow; good\"\n");
}

TEST(INIEncoder, PlacesValuesByTheirPath)
{
    InnerProbe::writing = [](Encoder& e) {
        auto c = e.container<Key>();
        c.encode(QStringLiteral("x1"), Key::x);
        c.encode(2, Key::y);
    };
    // Root fields a, s (a record), b: the writer puts the plain entries before the section.
    EXPECT_EQ(encodeWith([](Encoder& e) {
                  auto c = e.container<Key>();
                  c.encode(true, Key::a);
                  c.encode(InnerProbe{}, Key::s);
                  c.encode(1.5, Key::b);
              }),
              "a = true\nb = 1.5\n[s]\nx = x1\ny = 2\n");
    // A key written twice gives two entries; a plain entry and a section of one name stand side by side;
    // two record fields under one key fill one section at its first place.
    EXPECT_EQ(encodeWith([](Encoder& e) {
                  auto c = e.container<Key>();
                  c.encode(InnerProbe{}, Key::S);
                  c.encode(1, Key::a);
                  c.encode(2, Key::a);
                  c.encode(3, Key::S);
                  c.encode(InnerProbe{}, Key::T);
                  c.encode(InnerProbe{}, Key::S);
              }),
              "a = 1\na = 2\nS = 3\n[S]\nx = x1\ny = 2\nx = x1\ny = 2\n[T]\nx = x1\ny = 2\n");
    // A nested keyed writer and a further encoder at the root write into the section of their key.
    EXPECT_EQ(encodeWith([](Encoder& e) {
                  auto c = e.container<Key>();
                  c.nestedContainer<Key>(Key::S).encode(qint8(-5), Key::k);
                  Encoder further = c.superEncoder(Key::S);
                  EXPECT_EQ(further.codingPath(), makePath({"S"}));
                  further.singleValueContainer().encode(7); // stored at the further encoder's own path: root entry S
                  // A further encoder with no key writes into the root table itself.
                  c.superEncoder().container<Key>().encode(quint8(200), Key::b);
              }),
              "S = 7\nb = 200\n[S]\nk = -5\n");
}

TEST(INIEncoder, OptionalAndNilFields)
{
    const QByteArray written = encodeWith([](Encoder& e) {
        auto c = e.container<Key>();
        // An empty optional writes nothing. A nil writes the key with an empty value, and a
        // conditional write of a value writes it like a plain encode.
        c.encodeIfPresent(std::optional<int>(), Key::a);
        c.encodeIfPresent(std::optional<int>(4), Key::b);
        c.encodeNil(Key::k);
        c.encodeConditional(QStringLiteral("c"), Key::x);
    });
    EXPECT_EQ(written, "b = 4\nk = \nx = c\n");
    // The written text is read back under both settings of the empty-as-nil flag.
    for (const bool omit : {false, true}) {
        decodeWith(written, [omit](const Decoder& d) {
            const auto c = d.container<Key>();
            EXPECT_FALSE(c.contains(Key::a));
            EXPECT_EQ(c.decodeIfPresent<int>(Key::b), 4);
            // Decoded as text, the empty value is "" even when decodeNil reports nil.
            EXPECT_EQ(c.decode<QString>(Key::k), "");
            EXPECT_EQ(c.decodeNil(Key::k), omit);
            EXPECT_EQ(c.decodeIfPresent<QString>(Key::k), omit ? std::nullopt : std::optional<QString>(""));
        }, omit);
    }
}

TEST(INIEncoder, RefusesValuesTooDeepOrAtTheRoot)
{
    // A record inside a section record.
    InnerProbe::writing = [](Encoder& e) { e.container<Key>().encode(Field<int>{1}, Key::T); };
    expectInvalidValue([] { encodeWith([](Encoder& e) { e.container<Key>().encode(InnerProbe{}, Key::S); }); },
                       makePath({"S", "T", "RESULT"}), "Can't nest 3 levels deep in INI encoder");
    expectInvalidValue([] { encodeWith([](Encoder& e) { e.container<Key>().nestedContainer<Key>(Key::S).nestedContainer<Key>(Key::T).encode(1, Key::k); }); },
                       makePath({"S", "T", "k"}), "Can't nest 3 levels deep in INI encoder");
    // A bare primitive.
    expectInvalidValue([] { INIEncoder().encode(QStringLiteral("just text")); }, {},
                       "Can't nest 0 levels deep in INI encoder");
    const auto error = thrown<EncodingError>([] { INIEncoder().encode(qint16(9)); });
    ASSERT_TRUE(error);
    // The error carries the refused value with its own integer type.
    EXPECT_EQ(error->value(), EncodedPrimitive(qint16(9))); // the value, of its own kind
}

TEST(INIEncoder, AFailedWriteThatIsCaughtLeavesThePathAsItWas)
{
    InnerProbe::writing = [](Encoder& e) {
        auto c = e.container<Key>();
        // The record at T would put RESULT a level too deep. After the caught failure, writes go
        // to S again.
        EXPECT_THROW(c.encode(Field<int>{1}, Key::T), EncodingError);
        c.encode(1, Key::k); // lands in S, not below S.T
    };
    EXPECT_EQ(encodeWith([](Encoder& e) {
                  auto c = e.container<Key>();
                  c.encode(InnerProbe{}, Key::S);
                  // A section record under T would also be too deep. Nothing of it shows in the
                  // output, so no empty [T] section is left behind.
                  EXPECT_THROW(c.encode(Sectioned<Field<int>>{}, Key::T), EncodingError);
                  EXPECT_TRUE(e.codingPath().isEmpty());
                  c.encode(5, Key::a); // a root entry, not one of a section T
              }),
              "a = 5\n[S]\nk = 1\n");
}

// A key set of its own, with a text the writer refuses and an integer value.
enum class OddKey { dotted };
QString keyText(OddKey) { return QStringLiteral("a.b"); }
// No text ever maps back to OddKey. Only writing is tested with it.
std::optional<OddKey> keyFromText(QStringView, std::type_identity<OddKey>) { return std::nullopt; }
std::optional<int> keyIntValue(OddKey) { return 3; }

TEST(INIEncoder, WriterAndTextErrorsPassThrough)
{
    const struct {
        QString note;
        SerializationError error;
    } cases[] = {
        {QStringLiteral("two\nlines"), SerializationError::unsupportedType("COMMENT.RESULT", "String with line break")},
        {QString(QChar(0xD800)), SerializationError::encodingError()},
        {QStringLiteral("a") + QChar(0xDC00), SerializationError::encodingError()},
    };
    for (const auto& c : cases) {
        const auto error = errorOf([&] { INIEncoder().encode(Sectioned<Field<QString>>{{c.note}}); });
        ASSERT_TRUE(error) << c.error.what();
        EXPECT_EQ(*error, c.error) << error->what();
    }
    // The coding key joins the key's text and its integer value.
    EXPECT_EQ(codingKey(OddKey::dotted), (CodingKey{"a.b", 3}));
    // The writer refuses a key whose text contains a dot, reporting invalidIdentifier at that key
    // text.
    const auto refused = errorOf([] { encodeWith([](Encoder& e) { e.container<OddKey>().encode(1, OddKey::dotted); }); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, SerializationError::atKeyPath(Error::invalidIdentifier, "a.b"));
}

TEST(INIEncoder, UserInfoReachesEveryLevel)
{
    InnerProbe::writing = [](Encoder& e) {
        EXPECT_EQ(e.userInfo().value("level"), QVariant(1));
        // The nested record's encoder carries its key S on its path.
        EXPECT_EQ(e.codingPath(), makePath({"S"}));
    };
    Probe::writing = [](Encoder& e) {
        EXPECT_EQ(e.userInfo().value("level"), QVariant(1));
        e.container<Key>().encode(InnerProbe{}, Key::S);
    };
    INIEncoder encoder;
    encoder.userInfo.insert("level", 1);
    // InnerProbe writes nothing, so its section produces no text and the whole document is empty.
    EXPECT_EQ(encoder.encode(Probe{}), "");
}

} // namespace
} // namespace tessarin::ini
