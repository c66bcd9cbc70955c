// The backup window's rules without the window: year lists, the year order, the date rule,
// day bounds and the search arguments.
#include "BackupFilterRules.h"

#include "TimeZoneScope.h"

#include <gtest/gtest.h>

namespace tessarin::excel {
namespace {

TEST(BirthYears, RunFromCurrentYearMinus110To5WithTheDefaultAt39Back)
{
    const QStringList years = birthYearTitles(2024);
    ASSERT_EQ(years.size(), 106);
    EXPECT_EQ(years.front(), "1914");
    EXPECT_EQ(years.back(), "2019");
    EXPECT_EQ(years.at(kDefaultYearIndex), "1985");
}

TEST(BirthYears, TheUntouchedPopUpFollowsSoTheStartNeverPassesTheEnd)
{
    struct Case {
        YearSelection selected;
        bool startChosen;
        YearSelection kept;
    };
    const Case cases[] = {
        {{10, 20}, true, {10, 20}},   // in order: nothing moves
        {{20, 20}, false, {20, 20}},
        {{30, 20}, true, {30, 30}},   // start after end: the end follows
        {{30, 20}, false, {20, 20}},  // end before start: the start follows
    };
    for (const Case& c : cases) {
        const YearSelection kept = keepYearsInOrder(c.selected, c.startChosen);
        EXPECT_EQ(kept.start, c.kept.start);
        EXPECT_EQ(kept.end, c.kept.end);
    }
}

TEST(DateRule, FutureBecomesTodayAndTheOtherFieldMovesByTheProposedDay)
{
    const QDate today(2024, 6, 15);
    const QDate may1(2024, 5, 1);
    const QDate may10(2024, 5, 10);
    const QDate may20(2024, 5, 20);
    const QDate july1(2024, 7, 1);
    struct Case {
        const char* what;
        bool isStart;
        QDate proposed, start, end;
        QDate value, other;
    };
    const Case cases[] = {
        {"start inside the range", true, may10, may1, may20, may10, may20},
        {"start after the end moves the end", true, may20, may1, may10, may20, may20},
        {"end before the start moves the start", false, may1, may10, may20, may1, may1},
        {"end inside the range", false, may20, may1, may10, may20, may1},
        {"future end becomes today", false, july1, may1, may10, today, may1},
        {"today is no future", false, today, may1, may10, today, may1},
        // Judged on the day as proposed: the end goes to the future day, the start to today.
        {"future start past the end", true, july1, may1, may10, today, july1},
    };
    for (const Case& c : cases) {
        const DateRuleOutcome outcome = applyDateRule(c.isStart, c.proposed, c.start, c.end, today);
        EXPECT_EQ(outcome.value, c.value) << c.what;
        EXPECT_EQ(outcome.other, c.other) << c.what;
    }
}

// The search's bounds, as the store compares them (UTC text): the local day's 00:00:00 and
// 23:59:59, also on the days the clocks change; a day that begins later than midnight begins
// when it does; a day the zone skipped matches nothing.
TEST(DayBounds, FirstAndLastSecondOfTheLocalDayInEveryZone)
{
    struct Case {
        const char* zone;
        QDate day;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"UTC", QDate(2024, 6, 3), "2024-06-03T00:00:00", "2024-06-03T23:59:59"},
        {"Asia/Seoul", QDate(2024, 5, 1), "2024-04-30T15:00:00", "2024-05-01T14:59:59"},
        {"Europe/Berlin", QDate(2024, 3, 31), "2024-03-30T23:00:00", "2024-03-31T21:59:59"},
        {"Europe/Berlin", QDate(2024, 10, 27), "2024-10-26T22:00:00", "2024-10-27T22:59:59"},
        {"America/Los_Angeles", QDate(2024, 3, 10), "2024-03-10T08:00:00", "2024-03-11T06:59:59"},
        {"America/Los_Angeles", QDate(2024, 11, 3), "2024-11-03T07:00:00", "2024-11-04T07:59:59"},
        // Santiago puts its clocks forward at midnight: that day begins at 01:00.
        {"America/Santiago", QDate(2024, 9, 8), "2024-09-08T04:00:00", "2024-09-09T02:59:59"},
        {"Pacific/Apia", QDate(2011, 12, 30), "2011-12-30T10:00:00", "2011-12-30T09:59:59"},
    };
    for (const Case& c : cases) {
        testing::TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        const QDateTime first = firstSecondOfDay(c.day);
        const QDateTime last = lastSecondOfDay(c.day);
        EXPECT_EQ(UserManager::saveTimeText(first), QLatin1String(c.first)) << c.zone << " " << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(UserManager::saveTimeText(last), QLatin1String(c.last)) << c.zone << " " << c.day.toString(Qt::ISODate).toStdString();
    }
    EXPECT_FALSE(firstSecondOfDay(QDate()).isValid());
    EXPECT_FALSE(lastSecondOfDay(QDate()).isValid());
}

TEST(SearchArguments, OnlyCheckedFiltersWithAValuePassAnything)
{
    BackupFilters off;
    off.name = QStringLiteral("Kim");
    off.id = QStringLiteral("C1");
    off.fromYearTitle = QStringLiteral("1950");
    off.toYearTitle = QStringLiteral("1990");
    off.fromDate = QDate(2024, 6, 1);
    off.toDate = QDate(2024, 6, 2);
    EXPECT_TRUE(setsNoCondition(searchArguments(off)));

    BackupFilters empty = off;
    empty.byName = empty.byID = true;
    empty.name.clear();
    empty.id.clear();
    EXPECT_TRUE(setsNoCondition(searchArguments(empty)));

    BackupFilters on = off;
    on.byName = on.byID = on.byGender = on.byBirthYears = on.byMeasureDates = true;
    on.name = QStringLiteral(" Kim");   // as typed, untrimmed
    on.gender = GanderType::Female;
    const UserRangeFilter filter = searchArguments(on);
    EXPECT_EQ(filter.name, QStringLiteral(" Kim"));
    EXPECT_EQ(filter.id, QStringLiteral("C1"));
    EXPECT_EQ(filter.gender, GanderType::Female);
    EXPECT_EQ(filter.fromYear, 1950);
    EXPECT_EQ(filter.toYear, 1990);
    EXPECT_EQ(filter.fromDate, QDateTime(QDate(2024, 6, 1), QTime(0, 0, 0)));
    EXPECT_EQ(filter.toDate, QDateTime(QDate(2024, 6, 2), QTime(23, 59, 59)));

    BackupFilters badYear = off;
    badYear.byBirthYears = true;
    badYear.fromYearTitle = QStringLiteral("19x0");
    EXPECT_FALSE(searchArguments(badYear).fromYear);
    EXPECT_EQ(searchArguments(badYear).toYear, 1990);
}

} // namespace
} // namespace tessarin::excel
