// How the result note's record reads and writes itself: the section COMMENT with the one key
// RESULT, as UTF-8 INI text. The note layer defines its own copy of this record.
#include "INIDecoder.h"
#include "INIEncoder.h"
#include "IniTestSupport.h"

#include <gtest/gtest.h>

namespace tessarin::ini {
namespace {

struct commentData {
    struct Subsection {
        QString RESULT;
        INI_CODING_KEYS(Key, RESULT)
        void encode(Encoder& e) const { e.container<Key>().encode(RESULT, Key::RESULT); }
        static Subsection decode(const Decoder& d) { return {d.container<Key>().decode<QString>(Key::RESULT)}; }
    };
    Subsection COMMENT;
    INI_CODING_KEYS(Key, COMMENT)
    void encode(Encoder& e) const { e.container<Key>().encode(COMMENT, Key::COMMENT); }
    static commentData decode(const Decoder& d) { return {d.container<Key>().decode<Subsection>(Key::COMMENT)}; }
};

QByteArray save(const QString& note) { return INIEncoder().encode(commentData{{note}}); }
QString load(const QByteArray& bytes) { return INIDecoder(false).decode<commentData>(bytes).COMMENT.RESULT; }

TEST(NoteRecord, RoundTripsEveryNoteWithoutALineBreak)
{
    EXPECT_EQ(save("Good"), "[COMMENT]\nRESULT = Good\n");
    for (const QString& note : {QStringLiteral("Good"), QString(), QStringLiteral("No"), QStringLiteral("120"),
                                QStringLiteral("-5"), QStringLiteral("1e5"), QStringLiteral("off"), QStringLiteral("nan"),
                                QStringLiteral("혈류 양호; 재측정 권장"), QStringLiteral("\"quoted\" and \\backslash\\"),
                                QStringLiteral("[COMMENT] RESULT = x"), QStringLiteral("  spaced  "), QStringLiteral("# ; '"),
                                QStringLiteral("\\n written as two characters"), QStringLiteral("emoji \U0001F600"),
                                QStringLiteral("tab\tinside")}) {
        const QByteArray bytes = save(note);
        EXPECT_EQ(load(bytes), note) << bytes.toStdString();
    }
}

TEST(NoteRecord, LineBreaksAreRefusedRatherThanSavedUnreadable)
{
    // The note layer escapes line breaks before it saves; unescaped, the encoder refuses them.
    const auto error = testing::errorOf([] { save("first line\nsecond line"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), SerializationError::Kind::unsupportedType);
    EXPECT_EQ(error->keyPath(), "COMMENT.RESULT");
}

TEST(NoteRecord, ReadsNotesWrittenByHand)
{
    EXPECT_EQ(load("\xEF\xBB\xBF[COMMENT]\r\nRESULT = Good\r\n"), "Good");
    EXPECT_EQ(load("; saved by hand\n[COMMENT]\nRESULT = 'single quoted' ; a comment\n"), "single quoted");
    EXPECT_EQ(load("[COMMENT]\nRESULT = two words\n"), "two words");
    EXPECT_EQ(load("[COMMENT]\nRESULT\n"), "");
    for (const QByteArray& broken : {QByteArray(), QByteArray("[COMMENT]\n"), QByteArray("[COMMENT]\nRESULT = 12\n"),
                                     QByteArray("garbage \x01\x02"), QByteArray("[COMMENT]\nRESULT = \"cut")}) {
        EXPECT_ANY_THROW(load(broken)) << broken.toStdString();
        try {
            load(broken);
        } catch (const std::exception& e) {
            EXPECT_STRNE(e.what(), "") << broken.toStdString(); // the note layer prints the description
        }
    }
}

TEST(NoteRecord, EveryTruncationOfASavedNoteLoadsOrFailsCleanly)
{
    // A file cut short by a full disk or a crash: each prefix gives a note or one of the
    // codec's own errors, never anything else. A cut inside a character is an encoding error.
    const QByteArray saved = save(QStringLiteral("혈류 \"양호\" ok"));
    int encodingErrors = 0;
    for (qsizetype length = 0; length <= saved.size(); ++length) {
        try {
            load(saved.left(length));
        } catch (const SerializationError& error) {
            encodingErrors += error.kind() == SerializationError::Kind::encodingError;
        } catch (const DecodingError&) {
        }
    }
    EXPECT_GT(encodingErrors, 0);
    EXPECT_EQ(load(saved), QStringLiteral("혈류 \"양호\" ok"));
}

} // namespace
} // namespace tessarin::ini
