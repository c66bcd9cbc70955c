// The backup window's rules without the window: year lists, the year order, the date rule,
// day bounds and the search arguments.
#include "BackupFilterRules.h"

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

TEST(DateRule, FutureBecomesNowAndTheOtherFieldMovesByTheProposedDate)
{
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));
    const QDateTime may1(QDate(2024, 5, 1), QTime(12, 0));
    const QDateTime may10(QDate(2024, 5, 10), QTime(12, 0));
    const QDateTime may20(QDate(2024, 5, 20), QTime(12, 0));
    const QDateTime july1(QDate(2024, 7, 1), QTime(12, 0));
    struct Case {
        const char* what;
        bool isStart;
        QDateTime proposed, start, end;
        QDateTime value, other;
    };
    const Case cases[] = {
        {"start inside the range", true, may10, may1, may20, may10, may20},
        {"start after the end moves the end", true, may20, may1, may10, may20, may20},
        {"end before the start moves the start", false, may1, may10, may20, may1, may1},
        {"end inside the range", false, may20, may1, may10, may20, may1},
        {"future end becomes now", false, july1, may1, may10, now, may1},
        // Judged on the date as proposed: the end goes to the future date, the start to now.
        {"future start past the end", true, july1, may1, may10, now, july1},
    };
    for (const Case& c : cases) {
        const DateRuleOutcome outcome = applyDateRule(c.isStart, c.proposed, c.start, c.end, now);
        EXPECT_EQ(outcome.value, c.value) << c.what;
        EXPECT_EQ(outcome.other, c.other) << c.what;
    }
}

TEST(DayBounds, FirstAndLastSecondOfTheLocalDay)
{
    const QDateTime field(QDate(2024, 6, 3), QTime(9, 41, 7));
    EXPECT_EQ(firstSecondOfDay(field.date(), field), QDateTime(QDate(2024, 6, 3), QTime(0, 0, 0)));
    EXPECT_EQ(lastSecondOfDay(field.date(), field), QDateTime(QDate(2024, 6, 3), QTime(23, 59, 59)));
    // No day at all: the field's own date and time.
    EXPECT_EQ(firstSecondOfDay(QDate(), field), field);
    EXPECT_EQ(lastSecondOfDay(QDate(), field), field);
}

TEST(SearchArguments, OnlyCheckedFiltersWithAValuePassAnything)
{
    BackupFilters off;
    off.name = QStringLiteral("Kim");
    off.id = QStringLiteral("C1");
    off.fromYearTitle = QStringLiteral("1950");
    off.toYearTitle = QStringLiteral("1990");
    off.fromDate = QDateTime(QDate(2024, 6, 1), QTime(8, 0));
    off.toDate = QDateTime(QDate(2024, 6, 2), QTime(8, 0));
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
