#include "BackupFilterRules.h"

#include "LocalTime.h"

#include <unordered_map>

namespace tessarin::excel {

QStringList birthYearTitles(int currentYear)
{
    QStringList titles;
    for (int year = currentYear - kYearMax; year <= currentYear - kYearMin; ++year)
        titles.append(QString::number(year));
    return titles;
}

YearSelection keepYearsInOrder(YearSelection selected, bool startWasChosen)
{
    if (selected.end >= selected.start)
        return selected;
    if (startWasChosen)
        selected.end = selected.start;
    else
        selected.start = selected.end;
    return selected;
}

DateRuleOutcome applyDateRule(bool isStart, const QDate& proposed, const QDate& start, const QDate& end,
                              const QDate& today)
{
    DateRuleOutcome outcome{proposed > today ? today : proposed, isStart ? end : start};
    if (isStart && proposed > end)
        outcome.other = proposed;
    else if (!isStart && start > proposed)
        outcome.other = proposed;
    return outcome;
}

QDateTime firstSecondOfDay(const QDate& day)
{
    // Midnight as the local clock reads it: its first showing, or the first time that exists
    // when the clock skipped it. Not Qt's startOfDay(), which takes the showing the C library
    // last guessed and finds no start at all for a day the zone skipped.
    return localClockTime(day, QTime(0, 0));
}

QDateTime lastSecondOfDay(const QDate& day)
{
    // Not endOfDay(): the stored times have whole seconds, and the last of them is wanted.
    if (!day.isValid())
        return {};
    return firstSecondOfDay(day.addDays(1)).addSecs(-1);
}

namespace {

std::optional<QString> typedText(bool on, const QString& text)
{
    if (!on || text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<std::int64_t> yearOf(const QString& title)
{
    bool ok = false;
    const qlonglong year = title.toLongLong(&ok, 10);
    return ok ? std::optional<std::int64_t>(year) : std::nullopt;
}

} // namespace

UserRangeFilter searchArguments(const BackupFilters& filters)
{
    UserRangeFilter filter;
    filter.id = typedText(filters.byID, filters.id);
    filter.name = typedText(filters.byName, filters.name);
    if (filters.byGender)
        filter.gender = filters.gender;
    if (filters.byBirthYears) {
        filter.fromYear = yearOf(filters.fromYearTitle);
        filter.toYear = yearOf(filters.toYearTitle);
    }
    if (filters.byMeasureDates) {
        filter.fromDate = firstSecondOfDay(filters.fromDate);
        filter.toDate = lastSecondOfDay(filters.toDate);
    }
    return filter;
}

bool setsNoCondition(const UserRangeFilter& filter)
{
    return !filter.id && !filter.name && !filter.gender && !filter.fromYear && !filter.toYear && !filter.fromDate
        && !filter.toDate;
}

UserListAnswer searchPeople(UserManager& people, const UserRangeFilter& filter)
{
    if (!setsNoCondition(filter))
        return people.searchUsersInRange(filter);
    // The full listing carries no measurement times; the range search without conditions
    // gives exactly the measured people with theirs. A store that could not answer is not
    // asked again: held by another program, it would wait its whole busy timeout once more.
    UserListAnswer everyone = people.getAllUsers();
    if (!everyone)
        return std::nullopt;
    UserListAnswer measuredPeople = people.searchUsersInRange({});
    if (!measuredPeople)
        return std::nullopt;
    std::unordered_map<std::int64_t, std::shared_ptr<UserInfo>> measured;
    for (auto& person : *measuredPeople)
        measured.emplace(person->userNO, std::move(person));
    for (auto& person : *everyone) {
        const auto found = measured.find(person->userNO);
        if (found != measured.end())
            person = found->second;
    }
    return everyone;
}

} // namespace tessarin::excel
