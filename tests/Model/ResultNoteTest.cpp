// The operator's note beside a pulse file: saved and loaded unchanged, whatever it holds,
// and never lost to a broken file or a failed save.
#include "ResultNote.h"

#include "Console.h"
#include "DataFolder.h"
#include "INIParser.h"
#include "INITokenizer.h"
#include "ModelTestCase.h"
#include "PPGResultInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <random>
#include <unistd.h>

namespace tessarin {
namespace {

constexpr char kPulseFile[] = "a22500b7c20240305d0910e2f.ptg";

class ResultNoteTest : public testing::ModelTestCase {
protected:
    void SetUp() override
    {
        ModelTestCase::SetUp();
        ConsoleCapture quiet;
        dataFolder = dataFolderPath();
    }
    QString notePath() const { return dataFolder + "/a22500b7c20240305d0910e2f.ini"; }

    PPGResultInfo info{QString::fromLatin1(kPulseFile)};
    QString dataFolder;
};

TEST_F(ResultNoteTest, NoteFileIsNamedLikeThePulseFile)
{
    EXPECT_EQ(info.noteFileName(), "a22500b7c20240305d0910e2f.ini");
    EXPECT_EQ(noteFileNameOf("a22500b7c20240305d0910e2f.ptg.bak"), "a22500b7c20240305d0910e2f.ini.bak");
    EXPECT_EQ(noteFileNameOf("x.ptg.ptg"), "x.ini.ini");
    // No ".ptg": the name would be the sample file itself, so there is no note.
    for (const char* name : {"a22500b7c20240305d0910e2f.int", "a22500b7c20240305d0910e2f.PTG", "ptg", ""})
        EXPECT_EQ(noteFileNameOf(name), "") << name;
}

TEST_F(ResultNoteTest, SavedNoteIsTheEncodersTextAndReadsBack)
{
    ConsoleCapture console;
    ASSERT_TRUE(info.saveComment("Good"));
    EXPECT_EQ(readFile(notePath()), "[COMMENT]\nRESULT = Good\n");
    EXPECT_EQ(info.loadComment(), "Good");
    ASSERT_TRUE(info.saveComment("second"));
    EXPECT_EQ(info.loadComment(), "second");
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"a22500b7c20240305d0910e2f.ini"});
}

TEST_F(ResultNoteTest, AwkwardNotesRoundTripUnchanged)
{
    const QString notes[] = {
        QString(),
        QStringLiteral("first line\nsecond line\n"),
        QStringLiteral("Windows\r\nlines\r\n"),
        QStringLiteral("\n\n"),
        QStringLiteral("a lone\rreturn"),
        QStringLiteral("back\\slash \\n \\\\n \\r \\u2028 \\x \\"),
        QStringLiteral("\"quoted\" and 'single'"),
        QStringLiteral("12"), QStringLiteral("-5"), QStringLiteral("1e5"), QStringLiteral("0x1A"),
        QStringLiteral("No"), QStringLiteral("off"), QStringLiteral("yes"), QStringLiteral("inf"),
        QStringLiteral("nan"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("혈류 양호. 다음 측정은\n한 달 뒤에"),
        QStringLiteral("emoji \U0001F600 and 日本語"),
        QStringLiteral("tab\there"),
        QStringLiteral("[COMMENT]\nRESULT = fake ; # ="),
        QStringLiteral("breaks\v\f\u0085\u2028\u2029end"),
        QStringLiteral("controls \x01\x1b\x7f") + QChar(0) + QStringLiteral(" bom \uFEFF zero-width \u200B"),
    };
    ConsoleCapture console;
    for (const QString& note : notes) {
        ASSERT_TRUE(info.saveComment(note)) << note.toStdString();
        EXPECT_EQ(info.loadComment(), note) << readFile(notePath()).toStdString();
    }
}

TEST_F(ResultNoteTest, ByteOrderMarksAndInvisibleCharactersAreOrdinaryCharactersEverywhere)
{
    // Each word at the start or the end of a token, and alone: the tokenizer keeps it in the
    // token's text, the parser in the value (never a truth word or number), and a note that
    // holds it loads unchanged.
    const QString bom(QChar(0xFEFF));
    const QString reversed(QChar(0xFFFE));
    const QString zeroWidth(QChar(0x200B));
    QStringList words;
    for (const QString& mark : {bom, reversed, zeroWidth})
        words << mark << mark + "yes" << "yes" + mark << mark + "12" << "12" + mark << mark + "note" << "note" + mark
              << mark + mark + "x" << mark + "1.5";
    ConsoleCapture console;
    for (const QString& word : words) {
        const std::string shown = word.toUtf8().toHex(' ').toStdString();
        ini::INITokenizer tokenizer(word);
        const auto token = tokenizer.nextToken();
        ASSERT_TRUE(token.has_value()) << shown;
        EXPECT_EQ(token->data.text, word) << shown;
        EXPECT_EQ(token->data.kind, ini::TokenKind::text) << shown;
        EXPECT_FALSE(tokenizer.nextToken().has_value()) << shown;

        const ini::INITable table = ini::INIParser::parse("[S]\nk = " + word + "\n", ini::ReadingOptions(0x1CF));
        EXPECT_EQ(std::get<ini::INISection>(table.value("S")).value("k"), ini::INIScalar(word)) << shown;

        ASSERT_TRUE(info.saveComment(word)) << shown;
        EXPECT_EQ(info.loadComment(), word) << shown << ": " << readFile(notePath()).toStdString();
        ASSERT_TRUE(info.saveComment(word + " and more " + word)) << shown;
        EXPECT_EQ(info.loadComment(), word + " and more " + word) << shown;
    }
}

TEST_F(ResultNoteTest, RandomNotesSaveAndLoadUnchanged)
{
    const QStringList pieces = {
        "a", "한", "\U0001F600", " ", "\t", "\n", "\r\n", "\r", "\v", "\f", "\u0085", "\u2028", "\u2029",
        "\\", "\\n", "\"", "'", ";", "#", "=", "[", "]", "12", "-0", "yes", "Off", "nan", "\uFEFF", "\uFFFE",
        "\u200B", "\u0301", "\u00A0", QString(QChar(0)), "\x1b",
    };
    std::mt19937 random(2024);
    ConsoleCapture console;
    for (int round = 0; round < 150; ++round) {
        QString note;
        for (int n = std::uniform_int_distribution<int>(0, 30)(random); n > 0; --n)
            note += pieces[std::uniform_int_distribution<qsizetype>(0, pieces.size() - 1)(random)];
        ASSERT_TRUE(info.saveComment(note)) << note.toStdString();
        ASSERT_EQ(info.loadComment(), note) << readFile(notePath()).toStdString();
    }
}

TEST_F(ResultNoteTest, ANoteFileAboveOneMebibyteIsNotReadAndStaysAsItIs)
{
    ConsoleCapture console;
    const QByteArray huge = "[COMMENT]\nRESULT = " + QByteArray(2 * 1024 * 1024, 'x') + "\n";
    ASSERT_TRUE(writeFile(notePath(), huge));
    EXPECT_EQ(info.loadComment(), std::nullopt);
    EXPECT_NE(console.text().find("is not read: it is larger than 1048576 bytes.\n"), std::string::npos)
        << console.text().substr(0, 300);
    EXPECT_EQ(readFile(notePath()), huge);

    // Just below the limit still loads.
    const QString large(kNoteFileSizeLimit - 100, QLatin1Char('y'));
    ASSERT_TRUE(info.saveComment(large));
    EXPECT_LE(QFileInfo(notePath()).size(), kNoteFileSizeLimit);
    EXPECT_EQ(info.loadComment(), large);
    // A note whose file would pass the limit is not saved: it could never be loaded again.
    QString error;
    EXPECT_FALSE(info.saveComment(QString(kNoteFileSizeLimit, QLatin1Char('z')), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(info.loadComment(), large);
}

TEST_F(ResultNoteTest, EscapesAreOursAndUnknownPairsStayAsTheyAre)
{
    EXPECT_EQ(escapeNoteText("a\\b\nc\rd"), "a\\\\b\\nc\\rd");
    EXPECT_EQ(unescapeNoteText("a\\\\b\\nc\\rd"), "a\\b\nc\rd");
    EXPECT_EQ(unescapeNoteText("C:\\temp \\x \\u12 end\\"), "C:\\temp \\x \\u12 end\\");
    // A note written by hand with a plain word.
    ConsoleCapture console;
    ASSERT_TRUE(writeFile(notePath(), "[COMMENT]\r\nRESULT = two words\r\n"));
    EXPECT_EQ(info.loadComment(), "two words");
    // An editor may put a byte-order mark before it.
    ASSERT_TRUE(writeFile(notePath(), "\xEF\xBB\xBF[COMMENT]\nRESULT = marked\n"));
    EXPECT_EQ(info.loadComment(), "marked");
}

TEST_F(ResultNoteTest, MissingOrBrokenNoteGivesNothingAndStaysUntouched)
{
    ConsoleCapture console;
    EXPECT_EQ(info.loadComment(), std::nullopt);
    EXPECT_NE(console.text().find("a22500b7c20240305d0910e2f.ini"), std::string::npos) << console.text();

    const QByteArray broken[] = {
        QByteArray(),
        QByteArray("[COMMENT]\n"),
        QByteArray("[OTHER]\nRESULT = x\n"),
        QByteArray("[COMMENT]\nRESULT = 12\n"),         // a number, not a text
        QByteArray("[COMMENT]\nRESULT = \"cut\n"),
        QByteArray("[COMMENT]\nRESULT = \xff\xfe\n"),   // not UTF-8
        QByteArray("[COMMENT]\nRESULT = \xeb\xa9\x94\xeb\xaa"), // cut inside its last character
        QByteArray("\xff\xfe[\0C\0"),
        QByteArray("garbage \x01\x02"),
    };
    for (const QByteArray& bytes : broken) {
        ASSERT_TRUE(writeFile(notePath(), bytes));
        console.clear();
        EXPECT_EQ(info.loadComment(), std::nullopt) << bytes.toStdString();
        EXPECT_FALSE(console.text().empty()) << bytes.toStdString();
        EXPECT_EQ(readFile(notePath()), bytes);
    }
}

TEST_F(ResultNoteTest, NoteWithRawLineBreaksFromBeforeTheEscapingIsStillRead)
{
    ConsoleCapture console;
    ASSERT_TRUE(writeFile(notePath(), "[COMMENT]\nRESULT = \"first\nsecond \\\\n \\\"q\\\"\r\nend\"\n"));
    EXPECT_EQ(info.loadComment(), "first\nsecond \\n \"q\"\r\nend");
    // Anything else of that kind stays unreadable.
    for (const QByteArray& bytes : {QByteArray("[COMMENT]\nRESULT = \"a\nb\"c\"\n"),
                                    QByteArray("[COMMENT]\nRESULT = \"a\nb\\x\"\n"),
                                    QByteArray("[COMMENT]\nRESULT = \"a\nb\\\"\n"),
                                    QByteArray("[COMMENT]\nRESULT = \"a\nb\""),
                                    QByteArray("[COMMENT]\r\nRESULT = \"a\nb\"\r\n")}) {
        ASSERT_TRUE(writeFile(notePath(), bytes));
        EXPECT_EQ(info.loadComment(), std::nullopt) << bytes.toStdString();
    }
}

TEST_F(ResultNoteTest, FailedSaveIsReportedAndKeepsTheOldNote)
{
    ConsoleCapture console;
    ASSERT_TRUE(info.saveComment("kept"));
    const QByteArray before = readFile(notePath());

    // A text the encoder cannot turn into UTF-8.
    QString error;
    EXPECT_FALSE(info.saveComment(QStringLiteral("lone ") + QChar(0xD800), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(notePath()), before);

    // A folder that cannot be written: FilePermissionTest.
    // The folder is taken by a file of the same name as the note's place.
    ASSERT_TRUE(QFile::remove(notePath()));
    ASSERT_TRUE(QDir().mkpath(notePath()));
    EXPECT_FALSE(info.saveComment("into a folder", &error));
    EXPECT_TRUE(QFileInfo(notePath()).isDir());
    ASSERT_TRUE(QDir(notePath()).removeRecursively());

    ASSERT_TRUE(writeFile(notePath(), before));
    EXPECT_EQ(info.loadComment(), "kept");
}

TEST_F(ResultNoteTest, OnlyPulseFilesCarryNotes)
{
    ConsoleCapture console;
    const QString intervalName = QStringLiteral("a22500b7c20240305d0910e2f.int");
    ASSERT_TRUE(writeFile(dataFolder + "/" + intervalName, QByteArray(8, '\1')));
    const PPGResultInfo intervals(intervalName);
    EXPECT_FALSE(intervals.saveComment("would overwrite the samples"));
    EXPECT_EQ(intervals.loadComment(), std::nullopt);
    EXPECT_EQ(readFile(dataFolder + "/" + intervalName), QByteArray(8, '\1'));
}

} // namespace
} // namespace tessarin
