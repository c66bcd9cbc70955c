#include "BackupFilterRules.h"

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

DateRuleOutcome applyDateRule(bool isStart, const QDateTime& proposed, const QDateTime& start, const QDateTime& end,
                              const QDateTime& now)
{
    DateRuleOutcome outcome{proposed > now ? now : proposed, isStart ? end : start};
    if (isStart && proposed > end)
        outcome.other = proposed;
    else if (!isStart && start > proposed)
        outcome.other = proposed;
    return outcome;
}

QDateTime firstSecondOfDay(const QDate& day, const QDateTime& fallback)
{
    const QDateTime first = day.startOfDay();
    return first.isValid() ? first : fallback;
}

QDateTime lastSecondOfDay(const QDate& day, const QDateTime& fallback)
{
    // Not endOfDay(): the stored times have whole seconds, and 23:59:59 is the last of them.
    const QDateTime last(day, QTime(23, 59, 59));
    return last.isValid() && last.date() == day ? last : fallback;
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
        filter.fromDate = firstSecondOfDay(filters.fromDate.date(), filters.fromDate);
        filter.toDate = lastSecondOfDay(filters.toDate.date(), filters.toDate);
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
    // gives exactly the measured people with theirs.
    UserListAnswer everyone = people.getAllUsers();
    UserListAnswer measuredPeople = people.searchUsersInRange({});
    if (!everyone || !measuredPeople)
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
