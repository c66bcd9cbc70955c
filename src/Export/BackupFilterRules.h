#pragma once
// The rules of the backup window's filters, apart from its widgets: the birth-year lists,
// the order of the year range, the rule of the two measurement-date fields and the
// arguments of the search.
#include "UserManager.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessarin::excel {

// The oldest year offered is the current year minus kYearMax, the youngest minus kYearMin;
// both pop-ups start at index 71, the current year minus 39.
inline constexpr int kYearMax = 110;
inline constexpr int kYearMin = 5;
inline constexpr int kDefaultYearIndex = 71;

// "Y-110" ... "Y-5" as decimal text, ascending: 106 titles.
QStringList birthYearTitles(int currentYear);

struct YearSelection {
    int start = 0;
    int end = 0;
};
// The start year is never after the end year: the pop-up the operator did not touch
// follows the one he chose. Both lists are ascending, so indexes compare as years do.
YearSelection keepYearsInOrder(YearSelection selected, bool startWasChosen);

// What the measurement-date rule does with the day P that the operator proposes in one
// field: the field keeps `value` and the other field shows `other`. The fields hold days, and
// the rule judges days: the same in every time zone.
struct DateRuleOutcome {
    QDate value;
    QDate other;
};
// A day after today becomes today; today is not in the future. A start after the end moves
// the end to P, an end before the start moves the start to P; both compare P as proposed,
// before it was brought back to today, so a future start leaves the end on the future day.
DateRuleOutcome applyDateRule(bool isStart, const QDate& proposed, const QDate& start, const QDate& end,
                              const QDate& today);

// The first and the last second of a local calendar day, where the search turns the fields'
// days into times. A day that begins inside a change of the clock begins at the first time
// that exists; it ends one second before the next day begins, at 23:59:59 on every day that
// has one. A day the zone skipped altogether ends before it begins, so no stored time falls
// into it. Invalid for a day that is not valid.
QDateTime firstSecondOfDay(const QDate& day);
QDateTime lastSecondOfDay(const QDate& day);

// What the filters hold when the operator searches. A filter whose check box is off
// passes nothing, and so does an empty name or chart ID.
struct BackupFilters {
    bool byName = false;
    QString name;
    bool byGender = false;
    GanderType gender = GanderType::Male;
    bool byBirthYears = false;
    QString fromYearTitle;
    QString toYearTitle;
    bool byID = false;
    QString id;
    bool byMeasureDates = false;
    QDate fromDate;   // the fields' days
    QDate toDate;
};

UserRangeFilter searchArguments(const BackupFilters& filters);

// True when the search sets no condition at all: then every registered person is listed,
// measured or not, where the range search would list only the measured ones.
bool setsNoCondition(const UserRangeFilter& filter);

// The search the window runs: every person for no condition, else the range search.
// Nothing when the store could not answer.
UserListAnswer searchPeople(UserManager& people, const UserRangeFilter& filter);

} // namespace tessarin::excel
