#pragma once
// The rules of the people screen's three birth-date pop-ups, without widgets: which list
// each pop-up holds in a language, the titles of those lists, how a date is read back from
// the chosen items, and which year item shows a person's birth year.
#include "SettingEnums.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace tessarin::people {

// The first year item is the current year minus kYearMax, the last the current year minus kYearMin.
inline constexpr std::int64_t kYearMax = 110;
inline constexpr std::int64_t kYearMin = 5;

enum class BirthPart { Year, Month, Day };

// What the three pop-ups hold, in screen order, for one language setting.
struct BirthPopupOrder {
    std::array<BirthPart, 3> parts;
    bool monthNames = false;   // months as names, read back by item index
};

BirthPopupOrder birthPopupOrder(LanguageType language);

// Each list starts with its placeholder item.
QStringList yearTitles(const QString& placeholder, std::int64_t currentYear);
QStringList monthTitles(const QString& placeholder, LanguageType language);
QStringList dayTitles(const QString& placeholder);

// A part of a date is 0 when it is not chosen.
struct BirthDate {
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;
    bool operator==(const BirthDate&) const = default;
};

// The value of one chosen item: the decimal number of its title, or its index for month
// names. A title that is no decimal number (the placeholders) reads as 0.
std::int64_t readBirthPart(BirthPart part, bool monthNames, const QString& title, int index);

// A date whose three parts are chosen and that the calendar has (no 31 February).
bool isCompleteBirthDate(const BirthDate& date);

// The item of a part's list that shows the stored value; 0 (the placeholder) for a value
// the list does not hold, such as a birth year outside the listed 106 years.
int birthPartItemIndex(BirthPart part, std::int64_t value, std::int64_t currentYear);

} // namespace tessarin::people
