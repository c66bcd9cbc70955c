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

// What the measurement-date rule does with the date P that the operator proposes in one
// field: the field keeps `value` and the other field shows `other`.
struct DateRuleOutcome {
    QDateTime value;
    QDateTime other;
};
// A future P becomes now. A start after the end moves the end to P, an end before the start
// moves the start to P; both compare P as proposed, before it was brought back to now, so a
// future start leaves the end on the future date.
DateRuleOutcome applyDateRule(bool isStart, const QDateTime& proposed, const QDateTime& start, const QDateTime& end,
                              const QDateTime& now);

// The first and the last second of a local calendar day. A start that falls in a change
// of the clock is the next existing time; a day whose last second does not exist ends at
// `fallback`, the field's own date and time.
QDateTime firstSecondOfDay(const QDate& day, const QDateTime& fallback);
QDateTime lastSecondOfDay(const QDate& day, const QDateTime& fallback);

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
    QDateTime fromDate;   // the fields' dates; only their days count
    QDateTime toDate;
};

UserRangeFilter searchArguments(const BackupFilters& filters);

// True when the search sets no condition at all: then every registered person is listed,
// measured or not, where the range search would list only the measured ones.
bool setsNoCondition(const UserRangeFilter& filter);

// The search the window runs: every person for no condition, else the range search.
// Nothing when the store could not answer.
UserListAnswer searchPeople(UserManager& people, const UserRangeFilter& filter);

} // namespace tessarin::excel
