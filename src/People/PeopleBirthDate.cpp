/*
 * Builds the titles of the people screen's three birth-date pop-ups and turns chosen items back
 * into numbers, or a stored date back into items. birthPopupOrder and monthTitles follow the same
 * language switch, so where months are names, each name's item index equals its month number,
 * because the placeholder is item 0. readBirthPart reads an item's value, and isCompleteBirthDate
 * judges the three values together. birthPartItemIndex goes the other way, from a stored value to
 * the item that shows it.
 */
#include "PeopleBirthDate.h"

#include <QDate>

namespace tessarin::people {
namespace {

constexpr std::array<const char*, 12> kEnglishMonthTitles{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kGermanMonthTitles{"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni",
                                                          "Juli", "Aug.", "Sep.", "Okt.", "Nov.", "Dez."};

// Pads to two digits, so 3 becomes "03"; readBirthPart parses it back to 3.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// English and German show months as names; every other language falls through to the numeric year,
// month, day order.
BirthPopupOrder birthPopupOrder(LanguageType language)
{
    switch (language) {
    case LanguageType::ENGLISH:
        return {{BirthPart::Month, BirthPart::Day, BirthPart::Year}, true};
    case LanguageType::GERMANY:
        return {{BirthPart::Day, BirthPart::Month, BirthPart::Year}, true};
    case LanguageType::KOREAN:
    case LanguageType::CHINESE:
    case LanguageType::JAPANESE:
        break;
    }
    return {{BirthPart::Year, BirthPart::Month, BirthPart::Day}, false};
}

QStringList yearTitles(const QString& placeholder, std::int64_t currentYear)
{
    QStringList titles{placeholder};
    // With current year 2024 the items after the placeholder run from 1914 (2024 − 110) to 2019
    // (2024 − 5), 106 years.
    for (std::int64_t year = currentYear - kYearMax; year <= currentYear - kYearMin; ++year)
        titles << QString::number(year);
    return titles;
}

QStringList monthTitles(const QString& placeholder, LanguageType language)
{
    QStringList titles{placeholder};
    for (int month = 1; month <= 12; ++month) {
        const auto index = std::size_t(month - 1);
        switch (language) {
        case LanguageType::ENGLISH:
            titles << QString::fromUtf8(kEnglishMonthTitles[index]);
            break;
        case LanguageType::GERMANY:
            titles << QString::fromUtf8(kGermanMonthTitles[index]);
            break;
        default:
            titles << twoDigits(month);
            break;
        }
    }
    return titles;
}

QStringList dayTitles(const QString& placeholder)
{
    QStringList titles{placeholder};
    for (int day = 1; day <= 31; ++day)
        titles << twoDigits(day);
    return titles;
}

std::int64_t readBirthPart(BirthPart part, bool monthNames, const QString& title, int index)
{
    if (part == BirthPart::Month && monthNames)
        return index < 0 ? 0 : index;
    bool ok = false;
    const qlonglong value = title.toLongLong(&ok);
    return ok ? value : 0;
}

bool isCompleteBirthDate(const BirthDate& date)
{
    if (date.year <= 0 || date.month <= 0 || date.day <= 0)
        return false;
    // The range check comes before the casts to int, so a huge 64-bit value cannot wrap into a
    // valid date.
    if (date.year > 9999 || date.month > 12 || date.day > 31)
        return false;
    // QDate rejects days the calendar lacks: 2023-02-29 fails, 2024-02-29 passes.
    return QDate(int(date.year), int(date.month), int(date.day)).isValid();
}

int birthPartItemIndex(BirthPart part, std::int64_t value, std::int64_t currentYear)
{
    std::int64_t index = value;
    std::int64_t items = 0;
    switch (part) {
    case BirthPart::Year:
        // The age counted back from the last item: item kYearMax + 1 - age.
        index = kYearMax + 1 - (currentYear - value);
        items = kYearMax - kYearMin + 1;
        break;
    case BirthPart::Month:
        items = 12;
        break;
    case BirthPart::Day:
        items = 31;
        break;
    }
    return index >= 1 && index <= items ? int(index) : 0;
}

} // namespace tessarin::people
