/*
 * Tests PPGResultInfo, which reads a result file name shaped
 * "a<mode>b<person>c<yyyyMMdd>d<HHmm>e<index>f.<ext>" into a measure mode, a person number, a
 * local time and a running index, keeping a default for each piece it cannot read. The titles
 * built from that time are checked per language, as is sortNewestFirst, which puts the higher
 * running index first and settles readings of an hour the local clock repeats or skips. Names
 * built by sampleFileName must read back to the values they came from, and a fresh PPGResult must
 * hold its unset values.
 */
#include "PPGResultInfo.h"

#include "Console.h"
#include "DataContainerSingleton.h"
#include "ModelTestCase.h"
#include "TimeZoneScope.h"

namespace tessarin {
namespace {

// The fixed clock gives this time, so a name whose date or time cannot be read is expected to give
// it.
const QDateTime kNow(QDate(2026, 1, 2), QTime(3, 4, 5));

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    // Expected instants are built in UTC and compared through toMSecsSinceEpoch, so they hold
    // whatever zone a test sets.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

QStringList namesInOrder(const PPGResultList& list)
{
    // Names are collected in list order so that a whole expected order can be compared and shown
    // at once.
    QStringList names;
    for (const auto& info : list)
        names << info->filename;
    return names;
}

using PPGResultInfoTest = testing::ModelTestCase;

struct NameCase {
    const char* name;
    MeasureMode mode;
    std::int64_t userNO;
    QDateTime time;
    std::int64_t index;
};

TEST_F(PPGResultInfoTest, ParsesEveryPieceOfTheNameOrKeepsItsDefault)
{
    FixedClock clock(kNow);
    const QDateTime march5(QDate(2024, 3, 5), QTime(9, 10));
    // A mode number that is unknown (12345), unreadable or too large gives HRVMode_3MIN. A bad
    // person gives -1, an impossible or digit-short date or time gives kNow, and an empty or
    // spaced index gives -1. One leading sign is accepted, two give -1, and leading zeros are
    // ignored.
    const NameCase cases[] = {
        {"a22500b7c20240305d0910e2f.ptg", MeasureMode::APGMode, 7, march5, 2},
        {"a90000b7c20240305d0910e2f.int", MeasureMode::HRVMode_3MIN, 7, march5, 2},
        {"a150000b12c20241231d2359e10f.ini", MeasureMode::HRVMode_5MIN, 12, QDateTime(QDate(2024, 12, 31), QTime(23, 59)), 10},
        {"a12345b7c20240305d0910e2f.ptg", MeasureMode::HRVMode_3MIN, 7, march5, 2},
        {"axb7c20240305d0910e2f.ptg", MeasureMode::HRVMode_3MIN, 7, march5, 2},
        {"a22500bxc20240305d0910e2f.ptg", MeasureMode::APGMode, -1, march5, 2},
        {"a22500b7c20241345d0910e2f.ptg", MeasureMode::APGMode, 7, kNow, 2},    // no such date
        {"a22500b7c20240305d2460e2f.ptg", MeasureMode::APGMode, 7, kNow, 2},    // no such time
        {"a22500b7c2024035d0910e2f.ptg", MeasureMode::APGMode, 7, kNow, 2},     // a digit short
        {"a22500b7c20240305d0910ef.ptg", MeasureMode::APGMode, 7, march5, -1},  // empty index
        {"a22500b7c20240305d0910e 2f.ptg", MeasureMode::APGMode, 7, march5, -1},
        {"a+22500b-3c20240305d0910e2f.ptg", MeasureMode::APGMode, -3, march5, 2},
        {"a22500b+-3c20240305d0910e+2f.ptg", MeasureMode::APGMode, -1, march5, 2},   // one sign at most
        {"a022500b007c20240305d0910e02f.ptg", MeasureMode::APGMode, 7, march5, 2},   // leading zeros
        // Without the person marker the pieces move up: the date is read as the person.
        {"a22500c20240305d0910e2f.ptg", MeasureMode::APGMode, 20240305, kNow, -1},
        {"A22500B7C20240305D0910E2F.ptg", MeasureMode::HRVMode_3MIN, -1, kNow, -1},   // upper case does not split
        {"b3c.ptg", MeasureMode::HRVMode_3MIN, -1, kNow, -1},
        {"", MeasureMode::HRVMode_3MIN, -1, kNow, -1},
        {"a99999999999999999999b7c20240305d0910e2f.ptg", MeasureMode::HRVMode_3MIN, 7, march5, 2},
    };
    for (const auto& c : cases) {
        const PPGResultInfo info{QString::fromUtf8(c.name)};
        EXPECT_EQ(info.measureMode, c.mode) << c.name;
        EXPECT_EQ(info.userNO, c.userNO) << c.name;
        EXPECT_EQ(info.resultTime, c.time) << c.name;
        // The time is local even where it is the default.
        EXPECT_EQ(info.resultTime.timeSpec(), Qt::LocalTime) << c.name;
        EXPECT_EQ(info.resultIndex, c.index) << c.name;
        EXPECT_EQ(info.filename, c.name);
        // Reading a name loads no result.
        EXPECT_FALSE(info.ppgResult.has_value());
    }
}

TEST_F(PPGResultInfoTest, TitlesByLanguage)
{
    const PPGResultInfo apg("a22500b7c20240305d0910e2f.ptg");
    // Korean, Japanese and Chinese titles read "yyyy-MM-dd HH:mm", English "MMM-dd-yyyy" and
    // German "dd-MMM-yyyy" with German month names. The mode sets the suffix: 22500 "45sec", 90000
    // "3 min", 150000 "5 min". indexedTitle puts the index in parentheses instead.
    EXPECT_EQ(apg.listTitle(LanguageType::KOREAN), "2024-03-05 09:10 - 45sec");
    EXPECT_EQ(apg.indexedTitle(LanguageType::KOREAN), "2024-03-05 09:10(2)");
    EXPECT_EQ(apg.listTitle(LanguageType::ENGLISH), "Mar-05-2024 09:10 - 45sec");
    EXPECT_EQ(apg.listTitle(LanguageType::GERMANY), QStringLiteral("05-März-2024 09:10 - 45sec"));
    EXPECT_EQ(apg.indexedTitle(LanguageType::JAPANESE), "2024-03-05 09:10(2)");
    EXPECT_EQ(apg.listTitle(LanguageType::CHINESE), "2024-03-05 09:10 - 45sec");
    EXPECT_EQ(PPGResultInfo("a90000b1c20241201d1800e1f.ptg").listTitle(LanguageType::GERMANY), "01-Dez.-2024 18:00 - 3 min");
    EXPECT_EQ(PPGResultInfo("a150000b1c20240915d0005e11f.ptg").listTitle(LanguageType::ENGLISH), "Sep-15-2024 00:05 - 5 min");

    {
        // What setting the language on the shared container writes to the console is captured
        // here.
        ConsoleCapture quiet;
        DataContainerSingleton::shared().setInfo->languageSet = LanguageType::ENGLISH;
    }
    // Without an argument the titles follow the language set on DataContainerSingleton.
    EXPECT_EQ(apg.listTitle(), "Mar-05-2024 09:10 - 45sec");
    EXPECT_EQ(apg.indexedTitle(), "Mar-05-2024 09:10(2)");
    DataContainerSingleton::shared().setInfo->languageSet = LanguageType::KOREAN;
    EXPECT_EQ(apg.listTitle(), "2024-03-05 09:10 - 45sec");
}

TEST_F(PPGResultInfoTest, TheHigherIndexIsTheLaterMeasurementWhateverTheTimesSay)
{
    PPGResultList list;
    for (const char* name : {"a22500b7c20240101d0900e1f.ptg", "a22500b7c20240305d0910e2f.ptg", "a22500b7c20240305d0910e3f.ptg",
                             "a22500b7c20231231d2359e9f.ptg", "a90000b7c20240305d0910e3f.ptg"})
        list.push_back(std::make_shared<PPGResultInfo>(name));
    // The last name has the same time and index as the third, so its place after sorting shows
    // whether equal entries keep their order.
    const auto* sameTimeAndIndex = list[4].get();
    sortNewestFirst(list);
    // Index 9 was written last, whatever its name's clock said (a machine on another zone).
    EXPECT_EQ(namesInOrder(list), (QStringList{"a22500b7c20231231d2359e9f.ptg", "a22500b7c20240305d0910e3f.ptg",
                                               "a90000b7c20240305d0910e3f.ptg", "a22500b7c20240305d0910e2f.ptg",
                                               "a22500b7c20240101d0900e1f.ptg"}));
    EXPECT_EQ(list[2].get(), sameTimeAndIndex);   // equal time and index keep the listing order

    // Names without a running index go in by their time.
    PPGResultList loose;
    for (const char* name : {"a22500b7c20240101d0900e1f.ptg", "a22500b7c20240201d0800ef.ptg", "a22500b7c20240305d0910e2f.ptg",
                             "a22500b7c20240401d0800e0f.ptg"})
        loose.push_back(std::make_shared<PPGResultInfo>(name));
    sortNewestFirst(loose);
    // In this list the order is by time alone, even between names that carry an index: April's
    // index 0 comes before March's index 2.
    EXPECT_EQ(namesInOrder(loose), (QStringList{"a22500b7c20240401d0800e0f.ptg", "a22500b7c20240305d0910e2f.ptg",
                                                "a22500b7c20240201d0800ef.ptg", "a22500b7c20240101d0900e1f.ptg"}));
}

// Measured in the hour the clocks go back, 40 minutes apart: the second one's name shows the
// earlier clock reading. It is listed first and read as the time it was taken, in either
// listing order; a reading of that hour with nothing before it is its first showing.
TEST_F(PPGResultInfoTest, AfterTheClocksGoBackTheLaterMeasurementIsListedFirstWithItsOwnTime)
{
    struct Case {
        const char* zone;
        const char* first;
        QDateTime firstTaken;
        const char* second;
        QDateTime secondTaken;
    };
    // In Berlin the first reading, 02:50 CEST, is 00:50 UTC, and the second, 02:10 CET, is 01:10
    // UTC: twenty minutes later, though its clock reading is forty minutes earlier. Los Angeles
    // repeats this with 01:50 PDT and 01:10 PST.
    const Case cases[] = {
        {"Europe/Berlin", "a22500b7c20241027d0250e2f.ptg", utc(2024, 10, 27, 0, 50),   // 02:50 CEST
         "a22500b7c20241027d0210e3f.ptg", utc(2024, 10, 27, 1, 10)},                  // 02:10 CET
        {"America/Los_Angeles", "a22500b7c20241103d0150e2f.ptg", utc(2024, 11, 3, 8, 50),   // 01:50 PDT
         "a22500b7c20241103d0110e3f.ptg", utc(2024, 11, 3, 9, 10)},                         // 01:10 PST
    };
    for (const Case& c : cases) {
        testing::TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        // Both listing orders must give one result, so the reading does not depend on which name
        // is met first.
        for (const bool secondListedFirst : {false, true}) {
            PPGResultList list{std::make_shared<PPGResultInfo>("a22500b7c20240101d0900e1f.ptg"),
                               std::make_shared<PPGResultInfo>(c.first), std::make_shared<PPGResultInfo>(c.second)};
            if (secondListedFirst)
                std::swap(list[1], list[2]);
            sortNewestFirst(list);
            ASSERT_EQ(list[0]->filename, c.second) << c.zone;
            EXPECT_EQ(list[0]->resultTime.toMSecsSinceEpoch(), c.secondTaken.toMSecsSinceEpoch()) << c.zone;
            EXPECT_EQ(list[1]->filename, c.first) << c.zone;
            EXPECT_EQ(list[1]->resultTime.toMSecsSinceEpoch(), c.firstTaken.toMSecsSinceEpoch()) << c.zone;
        }
        const PPGResultInfo alone(c.second);
        // Read on its own, 02:10 is its first showing, an hour earlier: in Berlin 02:10 CEST,
        // 00:10 UTC.
        EXPECT_EQ(alone.resultTime.toMSecsSinceEpoch(), c.secondTaken.addSecs(-3600).toMSecsSinceEpoch()) << c.zone;
    }
}

// A name written while the machine ran on another zone (UTC before its set-up) can hold a
// reading the local clock skipped in spring: it is the next time that exists, never now.
TEST_F(PPGResultInfoTest, ATimeTheClockSkippedIsTheNextTimeThatExists)
{
    // With the clock fixed, an answer of "now" would show as kNow and fail the comparison.
    FixedClock clock(kNow);
    struct Case {
        const char* zone;
        const char* name;
        QDateTime moment;
        const char* title;
    };
    // Berlin skips from 02:00 to 03:00, so 02:30 becomes 03:30 CEST, 01:30 UTC. Los Angeles gives
    // 03:30 PDT, 10:30 UTC. 30 December 2011 becomes 31 December 10:00 at UTC+14, 20:00 UTC on the
    // 30th. Seoul has no gap, so 02:30 stays, 17:30 UTC the day before.
    const Case cases[] = {
        {"Europe/Berlin", "a22500b7c20240331d0230e1f.ptg", utc(2024, 3, 31, 1, 30), "2024-03-31 03:30 - 45sec"},
        {"America/Los_Angeles", "a22500b7c20240310d0230e1f.ptg", utc(2024, 3, 10, 10, 30), "2024-03-10 03:30 - 45sec"},
        // The day Samoa crossed the date line: 30 December 2011 never happened there.
        {"Pacific/Apia", "a22500b7c20111230d1000e1f.ptg", utc(2011, 12, 30, 20, 0), "2011-12-31 10:00 - 45sec"},
        // Around the gap every reading is itself.
        {"Europe/Berlin", "a22500b7c20240331d0159e1f.ptg", utc(2024, 3, 31, 0, 59), "2024-03-31 01:59 - 45sec"},
        {"Europe/Berlin", "a22500b7c20240331d0300e1f.ptg", utc(2024, 3, 31, 1, 0), "2024-03-31 03:00 - 45sec"},
        {"Asia/Seoul", "a22500b7c20240331d0230e1f.ptg", utc(2024, 3, 30, 17, 30), "2024-03-31 02:30 - 45sec"},
    };
    for (const Case& c : cases) {
        testing::TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        const PPGResultInfo info{QString::fromLatin1(c.name)};
        EXPECT_EQ(info.resultTime.toMSecsSinceEpoch(), c.moment.toMSecsSinceEpoch()) << c.zone << " " << c.name;
        // The title shows the moved clock reading, not the one in the name.
        EXPECT_EQ(info.listTitle(LanguageType::KOREAN), QLatin1String(c.title)) << c.zone;
    }
}

TEST_F(PPGResultInfoTest, NamesForTheFileStoreAndTheNotes)
{
    const QDateTime time(QDate(2024, 3, 5), QTime(9, 10));
    // The arguments are mode, person, time, index and extension, and the result must read back to
    // the same person and time.
    const QString name = PPGResultInfo::sampleFileName(22500, 7, time, 2, "ptg");
    EXPECT_EQ(name, "a22500b7c20240305d0910e2f.ptg");
    const PPGResultInfo info(name);
    EXPECT_EQ(info.userNO, 7);
    EXPECT_EQ(info.resultTime, time);
    EXPECT_EQ(info.extension(), "ptg");
    // The extension is replaced, or appended when the name has none.
    EXPECT_EQ(info.fileNameWithExtension("ini"), "a22500b7c20240305d0910e2f.ini");
    EXPECT_EQ(PPGResultInfo("noextension").fileNameWithExtension("ini"), "noextension.ini");
    EXPECT_EQ(PPGResultInfo("noextension").extension(), "");
    EXPECT_EQ(PPGResultInfo::personMarker(7), "b7c");
    {
        // A time given in UTC is named by the local clock, and titled by it.
        testing::TimeZoneScope zone("Asia/Seoul");
        ASSERT_TRUE(zone.active()) << zone.missing();
        // 00:10 UTC is 09:10 in Seoul at UTC+9, hence "d0910" in the name.
        const QDateTime utcTime = utc(2024, 3, 5, 0, 10);
        EXPECT_EQ(PPGResultInfo::sampleFileName(22500, 7, utcTime, 2, "ptg"), "a22500b7c20240305d0910e2f.ptg");
        EXPECT_EQ(resultDateText(utcTime, LanguageType::KOREAN), "2024-03-05 09:10");
    }
    // The marker is closed by "c", so person 77's marker is not found in person 7's name.
    EXPECT_FALSE(name.contains(PPGResultInfo::personMarker(77)));
}

TEST(PPGResultTest, FreshRecordHoldsMinusOneAndEmptyLists)
{
    // A default record marks its scores and kinds unset with -1 and starts with empty lists.
    const PPGResult result;
    EXPECT_EQ(result.stressScore, -1.0);
    EXPECT_EQ(result.RatioScore, -1.0);
    EXPECT_EQ(result.hrtState, -1);
    EXPECT_EQ(result.Age, -1);
    EXPECT_EQ(result.type, -1);
    EXPECT_EQ(result.dRBVScore, -1.0);
    EXPECT_TRUE(result.dPw.empty());
    EXPECT_TRUE(result.nInterval.empty());
    EXPECT_TRUE(result.npParaX.empty());
}

} // namespace
} // namespace tessarin
