/*
 * Checks how INIWriter turns encoded entries and variant tables into INI text. It covers line
 * layout, the text of each value kind, and the errors for keys, nesting or values that its reader
 * would reject. It also checks sorted output from unordered tables, and that each written value
 * parses back through parseText to the same scalar. The helpers below build the entry trees that
 * the tests feed to a fresh writer.
 */
#include "INIWriter.h"
#include "IniTestSupport.h"

#include <QDateTime>
#include <QVariantList>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessarin::ini {
namespace {

using namespace testing;
using Error = SerializationError::Kind;

// An entry holds either one primitive value or, as in section, a list of entries that is written
// as a bracketed section.
EncodedEntry entry(const QString& key, EncodedPrimitive value) { return {key, std::move(value)}; }
EncodedEntry section(const QString& key, EncodedEntries entries) { return {key, std::move(entries)}; }

// Each call uses a new writer, so no state carries over between expectations.
QString write(const EncodedEntries& entries) { return INIWriter().writeEncodedDocument(entries); }

TEST(INIWriter, LaysOutTopLevelLinesBeforeSections)
{
    EXPECT_EQ(write({}), "");
    EXPECT_EQ(write({entry("a", qint64(1))}), "a = 1\n");
    // The top-level y comes after the section in the input but is written before [S], so all
    // top-level lines come first.
    EXPECT_EQ(write({entry("x", qint64(1)), section("S", {entry("k", QStringLiteral("v w"))}), entry("y", true)}),
              "x = 1\ny = true\n[S]\nk = \"v w\"\n");
    // An empty section still gets its header, and the expected text has a blank line after it
    // before the next header.
    EXPECT_EQ(write({section("First", {}), section("Second", {entry("k", quint8(1)), entry("l", quint8(2))})}),
              "[First]\n\n[Second]\nk = 1\nl = 2\n");
    // A single word with no spaces is written bare, without quotes.
    EXPECT_EQ(write({section("COMMENT", {entry("RESULT", QStringLiteral("hello"))})}), "[COMMENT]\nRESULT = hello\n");
    // Duplicates are written as given.
    EXPECT_EQ(write({entry("k", true), entry("k", false)}), "k = true\nk = false\n");
}

TEST(INIWriter, WritesEachValueKind)
{
    // Numbers keep a ".0" when whole and switch to exponent form at 1e16 and at 1e-5 but not
    // 0.0001. Floats use their own shortest text ("0.1", not the double digits of 0.1f). Every NaN
    // is written "nan" with no sign, and -0.0 keeps its sign. Texts are quoted when they hold
    // spaces or quotes, or would read back as a number or truth word.
    const struct {
        EncodedPrimitive value;
        const char* text;
    } cases[] = {
        {quint8(200), "200"}, {quint16(65535), "65535"}, {quint32(4000000000u), "4000000000"},
        {quint64(18446744073709551615u), "18446744073709551615"},
        {qint8(-5), "-5"}, {qint8(-128), "-128"}, {qint16(-300), "-300"}, {qint32(7), "7"},
        {std::numeric_limits<qint64>::min(), "-9223372036854775808"},
        {1.0, "1.0"}, {0.1, "0.1"}, {100.0, "100.0"}, {0.5, "0.5"}, {-0.0, "-0.0"}, {0.0, "0.0"},
        {1e-5, "1e-05"}, {0.0001, "0.0001"}, {100000.0, "100000.0"}, {1e15, "1000000000000000.0"},
        {1e16, "1e+16"}, {1e300, "1e+300"}, {5e-324, "5e-324"}, {123.456, "123.456"},
        {0.1f, "0.1"}, {16777216.0f, "16777216.0"}, {1e-10f, "1e-10"},
        {std::numeric_limits<double>::infinity(), "inf"}, {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"}, {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {true, "true"}, {false, "false"},
        {QStringLiteral("hello_world-2"), "hello_world-2"}, {QString(), ""}, {QStringLiteral("Größe"), "Größe"},
        {QStringLiteral("a b c"), "\"a b c\""}, {QStringLiteral("say \"hi\" \\o/"), R"("say \"hi\" \\o/")"},
        {QStringLiteral("O'Brien"), "\"O'Brien\""},
        // Texts that would read back as numbers or truth words are quoted.
        {QStringLiteral("12"), "\"12\""}, {QStringLiteral("007"), "\"007\""}, {QStringLiteral("-5"), "\"-5\""},
        {QStringLiteral("1e5"), "\"1e5\""}, {QStringLiteral("inf"), "\"inf\""}, {QStringLiteral("nan"), "\"nan\""},
        {QStringLiteral("0x1F"), "\"0x1F\""}, {QStringLiteral("yes"), "\"yes\""}, {QStringLiteral("No"), "\"No\""},
        {QStringLiteral("off"), "\"off\""}, {QStringLiteral("On"), "\"On\""},
    };
    // Each case is a one-entry document; the expected text is decoded as UTF-8 so "Größe" compares
    // correctly.
    for (const auto& c : cases)
        EXPECT_EQ(write({entry("k", c.value)}), QStringLiteral("k = ") + QString::fromUtf8(c.text) + "\n") << c.text;
}

// Every refusal is reported with the dotted path of the failing key, prefixed by its section name
// ("S.a.b").
TEST(INIWriter, RefusesWhatItsReaderWouldReject)
{
    const struct {
        EncodedEntries entries;
        SerializationError error;
    } cases[] = {
        {{entry("a.b", true)}, SerializationError::atKeyPath(Error::invalidIdentifier, "a.b")},
        {{section("S", {entry("a.b", true)})}, SerializationError::atKeyPath(Error::invalidIdentifier, "S.a.b")},
        {{entry("a b", true)}, SerializationError::atKeyPath(Error::invalidIdentifier, "a b")},
        {{entry("", true)}, SerializationError::atKeyPath(Error::invalidIdentifier, "")},
        {{entry("12", true)}, SerializationError::atKeyPath(Error::invalidIdentifier, "12")},
        {{entry("yes", true)}, SerializationError::atKeyPath(Error::invalidIdentifier, "yes")},
        {{section("a b", {entry("k", true)})}, SerializationError::atKeyPath(Error::invalidIdentifier, "a b")},
        {{section("", {})}, SerializationError::atKeyPath(Error::invalidIdentifier, "")},
        {{section("S", {section("T", {})})}, SerializationError::atKeyPath(Error::nestedTooDeep, "S.T")},
        // The key is tested before the value.
        {{section("S", {section("a.b", {})})}, SerializationError::atKeyPath(Error::invalidIdentifier, "S.a.b")},
        {{entry("k", QStringLiteral("two\nlines"))}, SerializationError::unsupportedType("k", "String with line break")},
        {{section("S", {entry("k", QStringLiteral("cr\r"))})},
         SerializationError::unsupportedType("S.k", "String with line break")},
        {{entry("ok", true), entry("k", QStringLiteral("a\u2028b"))},
         SerializationError::unsupportedType("k", "String with line break")},
    };
    // Keys that are empty, contain a dot or space, look like numbers, or are truth words are
    // invalid identifiers. A section inside a section is nestedTooDeep. Any line break in a value,
    // including a lone CR or U+2028, is unsupportedType. The name check happens before the inner
    // section's contents are looked at.
    for (const auto& c : cases) {
        const auto error = errorOf([&] { write(c.entries); });
        // Asserting first keeps the dereference below from running on an empty optional.
        ASSERT_TRUE(error) << c.error.what();
        EXPECT_EQ(*error, c.error) << error->what();
    }
    // Non-ASCII letters are allowed in keys, so the identifier rule is not ASCII-only.
    EXPECT_EQ(write({entry("Größe", true)}), "Größe = true\n");
}

TEST(INIWriter, WritesTablesInSortedOrder)
{
    // QVariantHash has no fixed order, so the writer sorts. Top-level a, b come before the
    // sections, which are sorted as M, S, and keys inside S are sorted as y, z. A QVariantMap is
    // also accepted as a section, and signed char or uchar variants are written as integers.
    const QVariantHash table{{"b", 2}, {"a", QStringLiteral("x y")},
                             {"S", QVariantHash{{"z", 1.5}, {"y", QVariant::fromValue<signed char>(-3)}}},
                             {"M", QVariantMap{{"k", QVariant::fromValue<uchar>(200)}}}};
    EXPECT_EQ(INIWriter().writeIniObject(table), "a = \"x y\"\nb = 2\n[M]\nk = 200\n[S]\ny = -3\nz = 1.5\n");

    // For variant tables, the error names the Qt type that cannot be written; an invalid QVariant
    // is reported as "Invalid".
    const struct {
        QVariantHash table;
        SerializationError error;
    } cases[] = {
        {{{"S", QVariantHash{{"T", QVariantHash{}}}}}, SerializationError::atKeyPath(Error::nestedTooDeep, "S.T")},
        {{{"list", QVariantList{1, 2}}}, SerializationError::unsupportedType("list", "QVariantList")},
        {{{"S", QVariantHash{{"when", QDateTime()}}}}, SerializationError::unsupportedType("S.when", "QDateTime")},
        {{{"none", QVariant()}}, SerializationError::unsupportedType("none", "Invalid")},
    };
    for (const auto& c : cases) {
        const auto error = errorOf([&] { INIWriter().writeIniObject(c.table); });
        ASSERT_TRUE(error) << c.error.what();
        EXPECT_EQ(*error, c.error) << error->what();
    }
}

// Round trip: whatever the writer emits must parse back to the value it was given.
TEST(INIWriter, EveryWrittenValueReadsBackUnchanged)
{
    const QList<EncodedPrimitive> values = {
        quint8(255), qint8(-128), quint64(18446744073709551615u), std::numeric_limits<qint64>::min(),
        0.1, 1.0 / 3.0, -0.0, 1e-300, 1e300, 5e-324, 0.1f, 3.4e38f, true, false,
        QString(), QStringLiteral("plain"), QStringLiteral("a \"quoted\" \\ path\\"), QStringLiteral("; not a comment"),
        QStringLiteral("# nor this"), QStringLiteral("[x] = y"), QStringLiteral("  padded  "), QStringLiteral("'single'"),
        QStringLiteral("12"), QStringLiteral("yes"), QStringLiteral("-0"), QStringLiteral("한국어 메모"),
        QStringLiteral("tab\there"), QStringLiteral("\\n stays two characters"), QString(QChar(0)),
    };
    for (const EncodedPrimitive& value : values) {
        // Each value is written both inside a section and at top level, so both write paths are
        // exercised.
        const QString text = write({section("S", {entry("k", value)}), entry("top", value)});
        const INITable table = parseText(text);
        const INIScalar read = sectionValue(table, "S", "k");
        // Floats are compared after narrowing back to float. The shortest float text ("0.1" for
        // 0.1f) read as a double is not equal to double(0.1f).
        if (const auto* f = std::get_if<float>(&value)) {
            // A Float is written at its own width and comes back as the same Float.
            ASSERT_TRUE(std::holds_alternative<double>(read)) << text.toStdString();
            EXPECT_EQ(float(std::get<double>(read)), *f) << text.toStdString();
            continue;
        }
        // Derives the reader's scalar for each kind. Unsigned types and non-negative signed ones
        // become quint64, and only negative signed values become qint64. For example, qint8(-128)
        // maps to qint64(-128) and quint8(255) to quint64(255).
        const INIScalar expected = std::visit(
            [](const auto& v) -> INIScalar {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, bool> || std::is_same_v<T, double>)
                    return v;
                else if constexpr (std::is_same_v<T, float>)
                    return double(v);
                else if constexpr (std::is_unsigned_v<T>)
                    return quint64(v);
                else
                    return v < 0 ? INIScalar(qint64(v)) : INIScalar(quint64(v));
            },
            value);
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is checked on its own.
        if (const auto* d = std::get_if<double>(&expected)) {
            ASSERT_TRUE(std::holds_alternative<double>(read)) << text.toStdString();
            EXPECT_EQ(std::signbit(*d), std::signbit(std::get<double>(read))) << text.toStdString();
        }
        EXPECT_EQ(read, expected) << text.toStdString();
        // The top-level value comes back as an INIValue rather than a bare scalar, so the expected
        // value is wrapped the same way.
        EXPECT_EQ(table.value("top"), std::visit([](auto v) { return INIValue(v); }, expected)) << text.toStdString();
    }
}

} // namespace
} // namespace tessarin::ini
