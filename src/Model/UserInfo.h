#pragma once
// One registered person. Screens share instances (std::shared_ptr); a person read from the
// database is a fresh object every time.
#include "SettingEnums.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessarin {

// Spelled so throughout the system. `All` is a search wildcard and is never stored.
enum class GanderType { Male, Female, All };

template <> struct EnumRawValues<GanderType> {
    static constexpr std::array<std::pair<GanderType, std::int64_t>, 3> cases{{
        {GanderType::Male, 0}, {GanderType::Female, 1}, {GanderType::All, 2}}};
};

class UserInfo {
public:
    std::int64_t userNO = -1;   // the database's "NO"; -1 until stored
    QString strID;              // chart ID typed by the operator
    QString strName;
    GanderType genderType = GanderType::All;
    std::int64_t yearBirth = -1;   // -1: unset
    std::int64_t monthBirth = -1;
    std::int64_t dayBirth = -1;
    std::optional<QDateTime> measureTime;   // the last measurement

    // The birth day, a calendar day in no time zone (the start of a day is no date: some
    // zones skipped whole days); today when the fields are no date (unset, or a day the
    // month does not have).
    QDate birthDate() const;
    // The current calendar year minus the birth year, unclamped: an unset year gives the
    // current year plus one.
    std::int64_t age() const;
};

// A person's gender as the screens, tables and pages write it, in the current language: the
// male text for Male, the female text for every other gender.
QString genderText(GanderType gender);

} // namespace tessarin
