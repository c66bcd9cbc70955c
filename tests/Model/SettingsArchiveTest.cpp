/*
 * Exercises the settings archive: a JSON document whose "SetInfo" object holds nine keys is
 * decoded into a SetInfo and encoded back, and the file is read, written and saved under the
 * fixture's product folder. Decoding takes a key only when its JSON type and value match a known
 * case; otherwise it keeps the archive default, so one bad key does not spoil the rest. A
 * default-constructed SetInfo differs from archiveDefaults: it takes its language from the
 * interface and prints that code. Reading leaves a file it cannot decode as it was, and saving
 * keeps an unreadable one beside the new archive under a ".unreadable" suffix.
 */
#include "SettingsArchive.h"

#include "Console.h"
#include "DataFolder.h"
#include "Localize.h"
#include "ModelTestCase.h"

#include <QJsonDocument>

#include <functional>
#include <unistd.h>

namespace tessarin {
namespace {

using SettingsArchiveTest = testing::ModelTestCase;

// Wraps one record's JSON in the outer object that the decoder expects. A failed decode is
// reported as a test failure and archiveDefaults is returned, so the caller's comparison still
// runs.
SetInfo fromRecord(const char* recordJson)
{
    const auto archive = decodeSettingsArchive(QByteArray("{\"SetInfo\": ") + recordJson + "}");
    EXPECT_TRUE(archive.has_value()) << recordJson;
    return archive.value_or(SetInfo::archiveDefaults());
}

TEST_F(SettingsArchiveTest, DefaultsFollowTheInterfaceLanguageAndPrintIt)
{
    {
        // The capture must exist before the SetInfo is constructed, because the constructor prints
        // the interface language it chose; here it prints "en".
        ConsoleCapture console;
        const SetInfo settings;
        EXPECT_EQ(console.text(), "en\n");
        EXPECT_EQ(settings.languageSet, LanguageType::ENGLISH);
        EXPECT_EQ(settings.hrvMeasureTime, MeasureTime::HRV_3MIN);
        EXPECT_EQ(settings.selectedRace, RaceType::ASIA);
        EXPECT_EQ(settings.user_name, "Vantrell");
        EXPECT_EQ(settings.serialPath, "");
        EXPECT_EQ(settings.commentMode, CommentMode::COMMENTMODE);
        EXPECT_EQ(settings.noticeMode, NoticeMode::COMMENTMODE);
        EXPECT_TRUE(settings.noticeComment.startsWith(QStringLiteral("※ 위 결과는 참고자료이며")));
        EXPECT_TRUE(settings.noticeComment.endsWith(QStringLiteral("병의원 처방이 불가함을 안내드립니다.")));
    }
    // "Base" as the interface language is no setting language.
    Localize::setCurrentLanguage("Base");
    ConsoleCapture console;
    const SetInfo settings;
    EXPECT_EQ(console.text(), "Base\n");
    // "Base" has no LanguageType case, so construction falls back to Korean. That is the same
    // value an archive without language_set decodes to.
    EXPECT_EQ(settings.languageSet, LanguageType::KOREAN);
}

struct DecodeCase {
    const char* record;
    SetInfo expected;
};

// Builds an expected value as archiveDefaults with one change applied, so each case states only
// the field it should affect.
SetInfo with(std::function<void(SetInfo&)> change)
{
    SetInfo s = SetInfo::archiveDefaults();
    change(s);
    return s;
}

TEST_F(SettingsArchiveTest, ReadingRulesKeyByKey)
{
    // Each record holds a single known key, and the last also an unknown one. A value of the wrong
    // JSON type, a number no case has, a fraction, an out-of-range number like 1e30, null or a
    // near-miss language code leaves the default in place. An empty string is accepted as a real
    // value.
    const DecodeCase cases[] = {
        // An archive without a language is Korean, whatever the interface speaks.
        {"{}", SetInfo::archiveDefaults()},
        {R"({"language_set": "de"})", with([](SetInfo& s) { s.languageSet = LanguageType::GERMANY; })},
        {R"({"language_set": "zh-Hans"})", with([](SetInfo& s) { s.languageSet = LanguageType::CHINESE; })},
        {R"({"language_set": "en-US"})", SetInfo::archiveDefaults()},
        {R"({"language_set": "EN"})", SetInfo::archiveDefaults()},
        {R"({"language_set": 1})", SetInfo::archiveDefaults()},
        {R"({"hrvmeasure_type": 5})", with([](SetInfo& s) { s.hrvMeasureTime = MeasureTime::HRV_5MIN; })},
        {R"({"hrvmeasure_type": 4})", SetInfo::archiveDefaults()},
        {R"({"hrvmeasure_type": "5"})", SetInfo::archiveDefaults()},
        {R"({"hrvmeasure_type": 5.5})", SetInfo::archiveDefaults()},
        {R"({"race_type": 1})", with([](SetInfo& s) { s.selectedRace = RaceType::WEST; })},
        {R"({"race_type": 2})", SetInfo::archiveDefaults()},
        {R"({"race_type": true})", SetInfo::archiveDefaults()},
        {R"({"comment_mode": 1})", with([](SetInfo& s) { s.commentMode = CommentMode::INPUTMODE; })},
        {R"({"comment_mode": 2})", SetInfo::archiveDefaults()},
        {R"({"notice_mode": 1})", with([](SetInfo& s) { s.noticeMode = NoticeMode::NoticeMODE; })},
        {R"({"notice_mode": 1e30})", SetInfo::archiveDefaults()},
        {R"({"user_name": ""})", with([](SetInfo& s) { s.user_name = ""; })},
        {R"({"user_name": 42})", SetInfo::archiveDefaults()},
        {R"({"user_name": null})", SetInfo::archiveDefaults()},
        {R"({"user_tel": "02-123"})", with([](SetInfo& s) { s.user_tel = "02-123"; })},
        {R"({"serial_path": "/dev/ttyUSB0"})", with([](SetInfo& s) { s.serialPath = "/dev/ttyUSB0"; })},
        {R"({"serial_path": ["/dev/ttyUSB0"]})", SetInfo::archiveDefaults()},
        {R"({"notice_comment": "Hinweis"})", with([](SetInfo& s) { s.noticeComment = "Hinweis"; })},
        {R"({"notice_comment": {}})", SetInfo::archiveDefaults()},
        {R"({"unknown_key": 1, "race_type": 1})", with([](SetInfo& s) { s.selectedRace = RaceType::WEST; })},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(fromRecord(c.record) == c.expected) << c.record;
}

TEST_F(SettingsArchiveTest, EncodingThenDecodingGivesEveryFieldBack)
{
    SetInfo s = SetInfo::archiveDefaults();
    s.languageSet = LanguageType::JAPANESE;
    s.hrvMeasureTime = MeasureTime::HRV_5MIN;
    s.selectedRace = RaceType::WEST;
    // Quotes, a backslash and non-ASCII text, together with the newline and tab in noticeComment
    // below, check that encoding escapes strings so decoding returns them unchanged. The empty
    // user_tel checks that an empty string survives too.
    s.user_name = "Klinik \"Süd\" \\ 北";
    s.user_tel = "";
    s.serialPath = "/dev/ttyUSB0";
    s.commentMode = CommentMode::INPUTMODE;
    s.noticeMode = NoticeMode::NoticeMODE;
    s.noticeComment = "line one\nline two\t※";
    const auto back = decodeSettingsArchive(encodeSettingsArchive(s));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == s);
}

TEST_F(SettingsArchiveTest, ArchiveHoldsExactlyTheNineKeysInTableOrder)
{
    const QByteArray text = encodeSettingsArchive(SetInfo::archiveDefaults());
    const QJsonObject record = QJsonDocument::fromJson(text).object().value("SetInfo").toObject();
    // Exactly nine keys, so a new field has to be added to the archive and to the ordered list
    // below together.
    EXPECT_EQ(record.size(), 9);
    EXPECT_TRUE(record.value("hrvmeasure_type").isDouble());
    EXPECT_TRUE(record.value("language_set").isString());
    qsizetype last = -1;
    for (const char* key : {"language_set", "hrvmeasure_type", "race_type", "user_name", "user_tel", "serial_path",
                            "comment_mode", "notice_mode", "notice_comment"}) {
        // Keys are found by their quoted text in the raw bytes, because a parsed QJsonObject sorts
        // its keys and would hide the write order. Each key must appear after the previous one.
        const qsizetype at = text.indexOf(QByteArray("\"") + key + "\"");
        EXPECT_GT(at, last) << key;
        last = at;
    }
}

TEST_F(SettingsArchiveTest, FilesThatAreNoArchiveGiveNothingAndStayUntouched)
{
    const QString path = product() + "/setup";
    const QByteArray good = encodeSettingsArchive(SetInfo::archiveDefaults());
    const QByteArray broken[] = {
        QByteArray(),                                  // empty
        good.left(good.size() / 2),                    // truncated by a crash
        QByteArray("\x00\xff\x13garbage", 10),          // garbage
        QByteArray("bplist00\xd4\x01\x02\x03", 12),    // an archive of the other platform
        QByteArray("[1, 2, 3]"),                       // JSON, but no record
        QByteArray(R"({"OtherRecord": {"race_type": 1}})"),
        QByteArray(R"({"SetInfo": "not a record"})"),
    };
    EXPECT_FALSE(readSettingsArchive(path).has_value());   // missing
    for (const QByteArray& bytes : broken) {
        ASSERT_TRUE(writeFile(path, bytes));
        EXPECT_FALSE(readSettingsArchive(path).has_value()) << bytes.toStdString();
        // Each unreadable file must remain byte for byte as written, so a failed read never
        // destroys what was stored.
        EXPECT_EQ(readFile(path), bytes);
    }
}

TEST_F(SettingsArchiveTest, SaveReplacesTheArchiveAndKeepsAnUnreadableOneAside)
{
    const QString path = setupFilePath();
    // A truncated archive, like one a crash during writing could leave.
    ASSERT_TRUE(writeFile(path, "{\"SetInfo\": {\"user_na"));
    SetInfo s = SetInfo::archiveDefaults();
    s.user_name = "Clinic";
    ASSERT_TRUE(saveSettingsArchive(s));
    // saveSettingsArchive writes to setupFilePath. Before replacing an archive it cannot read, it
    // keeps the old bytes under the ".unreadable" suffix.
    EXPECT_EQ(readFile(path + ".unreadable"), "{\"SetInfo\": {\"user_na");
    ASSERT_TRUE(readSettingsArchive(path).has_value());
    EXPECT_EQ(readSettingsArchive(path)->user_name, "Clinic");

    // A readable archive is simply replaced.
    s.user_name = "Other";
    ASSERT_TRUE(writeSettingsArchive(s, path));
    EXPECT_EQ(readSettingsArchive(path)->user_name, "Other");
    EXPECT_EQ(readFile(path + ".unreadable"), "{\"SetInfo\": {\"user_na");
    // Only setup and setup.unreadable remain, even counting hidden files, so the write leaves no
    // temporary file behind.
    EXPECT_EQ(QDir(product()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no temporary left
}

TEST_F(SettingsArchiveTest, FailedWriteIsReportedAndLeavesTheOldFile)
{
    // Writing into a folder that does not exist fails rather than creating the path.
    EXPECT_FALSE(writeSettingsArchive(SetInfo::archiveDefaults(), documents() + "/missing/folder/setup"));

    const QString folder = product();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/setup";
    ASSERT_TRUE(writeSettingsArchive(SetInfo::archiveDefaults(), path));
    // A folder taken by a folder where the archive belongs.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    // With a directory at the archive's path, the write must fail and leave that directory in
    // place.
    EXPECT_FALSE(writeSettingsArchive(SetInfo::archiveDefaults(), path));
    EXPECT_TRUE(QFileInfo(path).isDir());
    // A read-only folder: FilePermissionTest.
}

} // namespace
} // namespace tessarin
