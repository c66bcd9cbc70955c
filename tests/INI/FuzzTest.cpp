// Random and mutated documents through the byte entry point, the parser and the writer: every
// input either parses or raises a SerializationError; nothing crashes, hangs or throws
// anything else. Seeds are fixed so that a failure is repeatable.
#include "INIDecoder.h"
#include "INIEncoder.h"
#include "INISerialization.h"
#include "INITokenizer.h"
#include "INIWriter.h"
#include "IniTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

namespace tessarin::ini {
namespace {

using testing::noteOptions;

const QStringList fragments = {
    "[", "]", "=", ";", "#", "\"", "'", "\\", " ", "\t", "\n", "\r\n", "\r", "\u2028", "\u0085",
    "COMMENT", "RESULT", "key", "12", "-0", "1e5", "yes", "off", "nan", "0x1F", "a.b", "über",
    "\u0301", "\u00A0", "한글", "\U0001F600", "\"quoted\"", "'q'", "[S]", "k = v", "\\\"",
    "\uFEFF", "\uFFFE", "\u200B", "\uFEFFyes", "12\uFEFF",
};

// The byte-order marks of every encoding the entry point detects, put anywhere in a document.
const QList<QByteArray> byteOrderMarks = {
    QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF"),
    QByteArray("\x00\x00\xFE\xFF", 4), QByteArray("\xFF\xFE\x00\x00", 4),
};

QString randomDocument(std::mt19937& random)
{
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<qsizetype> pick(0, fragments.size() - 1);
    QString text;
    for (int i = length(random); i > 0; --i)
        text += fragments[pick(random)];
    return text;
}

QByteArray mutated(QByteArray data, std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> edits(1, 4);
    for (int i = edits(random); i > 0; --i) {
        const qsizetype at = data.isEmpty() ? 0 : std::uniform_int_distribution<qsizetype>(0, data.size() - 1)(random);
        switch (byte(random) % 5) {
        case 0: data.insert(at, char(byte(random))); break;
        case 1: if (!data.isEmpty()) data[at] = char(byte(random)); break;
        case 2: if (!data.isEmpty()) data.remove(at, 1); break;
        case 3: data.insert(byte(random) % 2 ? 0 : at, byteOrderMarks[byte(random) % byteOrderMarks.size()]); break;
        default: data.truncate(at); break;
        }
    }
    return data;
}

// Parses under every option set worth varying; returns how many parses succeeded.
int parseAll(const QByteArray& data)
{
    int parsed = 0;
    for (const quint64 raw : {quint64(0), quint64(0x1CF), quint64(0x1FF), quint64(0x3F)}) {
        try {
            INISerialization::iniObject(data, std::nullopt, ReadingOptions(raw));
            ++parsed;
        } catch (const SerializationError&) {
        }
    }
    return parsed;
}

TEST(INIFuzz, RandomDocumentsParseOrRaiseASerializationError)
{
    std::mt19937 random(20261215);
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        const QString text = randomDocument(random);
        parsed += parseAll(text.toUtf8());
        // The tokenizer's sequence form never throws, whatever the text.
        INITokenizer tokenizer(text);
        for ([[maybe_unused]] const ParsedToken& token : tokenizer) {
        }
    }
    EXPECT_GT(parsed, 0); // the generator reaches the success paths too
}

TEST(INIFuzz, MutatedNotesParseOrRaiseASerializationError)
{
    std::mt19937 random(7);
    const QByteArray note = QStringLiteral("[COMMENT]\nRESULT = \"메모; with \\\"quotes\\\"\"\n").toUtf8();
    const QList<QByteArray> seeds = {
        note,
        *encodeText(QString::fromUtf8(note), TextEncoding::utf16LittleEndian),
        *encodeText(QString::fromUtf8(note), TextEncoding::utf32BigEndian),
        QByteArray("top = 1\n[S]\nk = 1.5 ; c\n[]\nb = yes\n"),
    };
    for (int round = 0; round < 4000; ++round)
        parseAll(mutated(seeds[round % seeds.size()], random));
}

TEST(INIFuzz, WhatTheWriterAcceptsReadsBack)
{
    std::mt19937 random(99);
    for (int round = 0; round < 2000; ++round) {
        const QString key = randomDocument(random).left(8);
        const QString value = randomDocument(random);
        QString text;
        try {
            text = INIWriter().writeEncodedDocument({{"S", EncodedEntries{{key, EncodedPrimitive(value)}}}});
        } catch (const SerializationError&) {
            continue; // a refused key or a value with a line break
        }
        const INITable table = INIParser::parse(text, noteOptions);
        EXPECT_EQ(testing::sectionValue(table, "S", key), INIScalar(value)) << text.toStdString();
    }
}

// The note's record, as the note files hold it (section COMMENT, key RESULT).
struct NoteRecord {
    struct Subsection {
        QString RESULT;
        INI_CODING_KEYS(Key, RESULT)
        void encode(Encoder& e) const { e.container<Key>().encode(RESULT, Key::RESULT); }
        static Subsection decode(const Decoder& d) { return {d.container<Key>().decode<QString>(Key::RESULT)}; }
    };
    Subsection COMMENT;
    INI_CODING_KEYS(Key, COMMENT)
    void encode(Encoder& e) const { e.container<Key>().encode(COMMENT, Key::COMMENT); }
    static NoteRecord decode(const Decoder& d) { return {d.container<Key>().decode<Subsection>(Key::COMMENT)}; }
};

TEST(INIFuzz, RandomTextValuesSaveAndLoadUnchangedAsNotes)
{
    std::mt19937 random(31337);
    for (int round = 0; round < 2000; ++round) {
        // The writer refuses a line break in a value; the note layer escapes those first.
        QString value = randomDocument(random);
        value.remove(QRegularExpression("[\\n\\r\\v\\f\\x{85}\\x{2028}\\x{2029}]"));
        const QByteArray bytes = INIEncoder().encode(NoteRecord{{value}});
        EXPECT_EQ(INIDecoder(false).decode<NoteRecord>(bytes).COMMENT.RESULT, value) << bytes.toStdString();
    }
}

TEST(INIFuzz, OneGeneratedSectionOfMoreThan200KilobytesReadsBackKeyForKey)
{
    std::mt19937 random(424242);
    EncodedEntries section;
    QHash<QString, QString> expected;
    int length = 0;
    for (int i = 0; length < 200 * 1024; ++i) {
        const QString key = QStringLiteral("k%1").arg(i);
        const QString value = QStringLiteral("v") + randomDocument(random).remove(QRegularExpression("[\\n\\r\\v\\f\\x{85}\\x{2028}\\x{2029}]"));
        section.push_back({key, EncodedPrimitive(value)});
        expected.insert(key, value);
        length += int(key.size() + value.size()) + 4;
    }
    const QString text = INIWriter().writeEncodedDocument({{"S", section}});
    ASSERT_GE(text.toUtf8().size(), 200 * 1024);
    const INITable table = INISerialization::iniObject(text.toUtf8(), std::nullopt, noteOptions);
    ASSERT_EQ(table.size(), 1);
    const INISection read = std::get<INISection>(table.value("S"));
    ASSERT_EQ(read.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        ASSERT_EQ(read.value(it.key()), INIScalar(it.value())) << it.key().toStdString();
}

} // namespace
} // namespace tessarin::ini
