// The people screen's rules without widgets: pop-up lists and their order by language, the
// reading rule, the year item of a birth year, the input checks and the table's cells.
#include "Bundle.h"
#include "Localize.h"
#include "PeopleBirthDate.h"
#include "PeopleChecks.h"
#include "PeopleTableModel.h"

#include <gtest/gtest.h>

namespace tessarin::people {
namespace {

TEST(PeopleBirthPopups, OrderAndMonthNamesFollowTheLanguageSetting)
{
    struct Case {
        LanguageType language;
        std::array<BirthPart, 3> parts;
        bool monthNames;
    };
    // Each case pairs a language with the pop-up order and whether months show as names: English
    // is month, day, year; German is day, month, year; Korean, Chinese and Japanese are year,
    // month, day with numbered months.
    const Case cases[] = {
        {LanguageType::ENGLISH, {BirthPart::Month, BirthPart::Day, BirthPart::Year}, true},
        {LanguageType::GERMANY, {BirthPart::Day, BirthPart::Month, BirthPart::Year}, true},
        {LanguageType::KOREAN, {BirthPart::Year, BirthPart::Month, BirthPart::Day}, false},
        {LanguageType::CHINESE, {BirthPart::Year, BirthPart::Month, BirthPart::Day}, false},
        {LanguageType::JAPANESE, {BirthPart::Year, BirthPart::Month, BirthPart::Day}, false},
    };
    for (const Case& c : cases) {
        const BirthPopupOrder order = birthPopupOrder(c.language);
        // The language's raw value goes into the failure message so a failing case names its
        // language.
        EXPECT_EQ(order.parts, c.parts) << rawValue(c.language);
        EXPECT_EQ(order.monthNames, c.monthNames) << rawValue(c.language);
    }
}

TEST(PeopleBirthPopups, ListsStartWithTheirPlaceholder)
{
    const QStringList years2024 = yearTitles(QStringLiteral("Year"), 2024);
    // In 2024 the list holds the placeholder plus the 106 years from 2024 − 110 = 1914 to 2024 − 5
    // = 2019, so 1 + 106 = 107 items.
    ASSERT_EQ(years2024.size(), 107);
    EXPECT_EQ(years2024.front(), QStringLiteral("Year"));
    EXPECT_EQ(years2024[1], QStringLiteral("1914"));
    EXPECT_EQ(years2024.back(), QStringLiteral("2019"));
    // Moving the current year by one moves both ends of the range, so the range depends on the
    // year passed in and not on a fixed span.
    EXPECT_EQ(yearTitles(QStringLiteral("Year"), 2025)[1], QStringLiteral("1915"));
    EXPECT_EQ(yearTitles(QStringLiteral("Year"), 2025).back(), QStringLiteral("2020"));

    // Every month list starts with the placeholder, so an item's index equals its month number.
    // Korean uses two-digit numbers, while English and German use their short names.
    EXPECT_EQ(monthTitles(QStringLiteral("M"), LanguageType::KOREAN),
              (QStringList{"M", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}));
    EXPECT_EQ(monthTitles(QStringLiteral("M"), LanguageType::ENGLISH),
              (QStringList{"M", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}));
    EXPECT_EQ(monthTitles(QStringLiteral("M"), LanguageType::GERMANY),
              (QStringList{"M", "Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sep.", "Okt.", "Nov.",
                           "Dez."}));
    const QStringList days = dayTitles(QStringLiteral("D"));
    // The placeholder plus 31 days makes 32 items, so index 31 is day "31" whatever the month.
    ASSERT_EQ(days.size(), 32);
    EXPECT_EQ(days[1], QStringLiteral("01"));
    EXPECT_EQ(days[31], QStringLiteral("31"));
}

TEST(PeopleBirthPopups, ReadingRule)
{
    struct Case {
        BirthPart part;
        bool monthNames;
        const char* title;
        int index;
        std::int64_t value;
    };
    // Numbered titles are parsed as numbers: "1980" sits at index 67 because 1914 is at index 1.
    // Named months are read by their index, so "Mar" and "März" both give 3. Placeholders in any
    // language, and an empty title at index −1, give 0.
    const Case cases[] = {
        {BirthPart::Year, false, "1980", 67, 1980},
        {BirthPart::Year, false, "Year", 0, 0},      // the placeholder
        {BirthPart::Year, false, "年", 0, 0},
        {BirthPart::Month, false, "03", 3, 3},
        {BirthPart::Month, true, "Mar", 3, 3},       // names read by index
        {BirthPart::Month, true, "März", 3, 3},
        {BirthPart::Month, true, "Month", 0, 0},
        {BirthPart::Month, true, "", -1, 0},         // nothing chosen
        {BirthPart::Day, true, "05", 5, 5},          // days are numbers in every language
        {BirthPart::Day, false, "", -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readBirthPart(c.part, c.monthNames, QString::fromUtf8(c.title), c.index), c.value) << c.title;
}

TEST(PeopleBirthPopups, ItemOfAStoredValue)
{
    // This is the reverse of the reading rule: 1980 − 1914 + 1 = 67. The year 2019 is the last
    // item, at 106.
    EXPECT_EQ(birthPartItemIndex(BirthPart::Year, 1980, 2024), 67);
    EXPECT_EQ(birthPartItemIndex(BirthPart::Year, 1914, 2024), 1);
    EXPECT_EQ(birthPartItemIndex(BirthPart::Year, 2019, 2024), 106);
    // Older than 110 or younger than 5: the year is not in the list, the placeholder shows.
    EXPECT_EQ(birthPartItemIndex(BirthPart::Year, 1913, 2024), 0);
    EXPECT_EQ(birthPartItemIndex(BirthPart::Year, 2020, 2024), 0);
    // A zero (unset) year maps to the placeholder at 0, just as out-of-range years do.
    EXPECT_EQ(birthPartItemIndex(BirthPart::Year, 0, 2024), 0);
    // Months and days map straight to their own index. Values outside 1–12 or 1–31, such as 13 or
    // −1, fall back to 0.
    EXPECT_EQ(birthPartItemIndex(BirthPart::Month, 12, 2024), 12);
    EXPECT_EQ(birthPartItemIndex(BirthPart::Month, 13, 2024), 0);
    EXPECT_EQ(birthPartItemIndex(BirthPart::Day, 31, 2024), 31);
    EXPECT_EQ(birthPartItemIndex(BirthPart::Day, -1, 2024), 0);
}

TEST(PeopleChecks, FirstFailingCheckInOrder)
{
    const BirthDate full{1980, 3, 5};
    struct Case {
        const char* id;
        const char* name;
        GanderType gender;
        BirthDate birth;
        const char* key;   // null: passes
    };
    // The expected keys show the order of the checks. Empty text wins even when gender is also
    // unset, an unset gender wins over an empty birth date, and the date is checked last. Zeros,
    // −1, 31 February and 29 February 1981 fail. 29 February 1980 passes because 1980 is a leap
    // year.
    const Case cases[] = {
        {"", "", GanderType::All, {}, "IDS_MEMBER_INPUTALL"},
        {"K1", "", GanderType::Male, full, "IDS_MEMBER_INPUTALL"},
        {"K1", "Kim", GanderType::All, {}, "IDS_MEMBER_SELECTED_GENDER"},
        {"K1", "Kim", GanderType::Female, {0, 3, 5}, "IDS_MEMBER_INPUTALL"},
        {"K1", "Kim", GanderType::Female, {1980, 0, 5}, "IDS_MEMBER_INPUTALL"},
        {"K1", "Kim", GanderType::Female, {1980, 3, 0}, "IDS_MEMBER_INPUTALL"},
        {"K1", "Kim", GanderType::Female, {1980, 2, 31}, "IDS_MEMBER_INPUTALL"},   // no such day
        {"K1", "Kim", GanderType::Female, {1981, 2, 29}, "IDS_MEMBER_INPUTALL"},
        {"K1", "Kim", GanderType::Female, {-1, -1, -1}, "IDS_MEMBER_INPUTALL"},    // never set
        {"K1", "Kim", GanderType::Female, {1980, 2, 29}, nullptr},
        {" ", " ", GanderType::Male, full, nullptr},   // blanks count as text
    };
    for (const Case& c : cases) {
        const auto failure = personCheckFailure(QString::fromUtf8(c.id), QString::fromUtf8(c.name), c.gender, c.birth);
        if (c.key)
            EXPECT_EQ(failure.value_or(QStringLiteral("passes")).toStdString(), c.key) << c.id << "/" << c.name;
        else
            EXPECT_FALSE(failure) << failure.value_or(QString()).toStdString();
    }
}

TEST(PeopleTableCells, TextsByColumnAndLanguage)
{
    // The bundle root and the English language are set so that localized() resolves the gender
    // keys the cells are compared against.
    Bundle::main().setRoot(QStringLiteral(":/i18n"));
    Bundle::main().setPreferredLanguages(QStringList{QStringLiteral("en")});
    Localize::setCurrentLanguage(QStringLiteral("en"));
    UserInfo kim;
    kim.strID = QStringLiteral("K100");
    kim.strName = QStringLiteral("Kim");
    kim.genderType = GanderType::Male;
    kim.yearBirth = 1980;
    kim.monthBirth = 3;
    kim.dayBirth = 5;
    // Column 0 is the ID and column 1 the name. Column 2 is the localized gender, and column 3 the
    // birth date laid out in the same order as that language's pop-ups.
    EXPECT_EQ(peopleCellText(kim, 0, LanguageType::KOREAN), QStringLiteral("K100"));
    EXPECT_EQ(peopleCellText(kim, 1, LanguageType::KOREAN), QStringLiteral("Kim"));
    EXPECT_EQ(peopleCellText(kim, 2, LanguageType::KOREAN), localized(QStringLiteral("IDS_STRING_MALE")));
    EXPECT_EQ(peopleCellText(kim, 3, LanguageType::KOREAN), QStringLiteral("1980-03-05"));
    EXPECT_EQ(peopleCellText(kim, 3, LanguageType::JAPANESE), QStringLiteral("1980-03-05"));
    // English and German spell the month out, as in their pop-ups; Korean and Japanese keep
    // zero-padded numbers.
    EXPECT_EQ(peopleCellText(kim, 3, LanguageType::ENGLISH), QStringLiteral("Mar-05-1980"));
    EXPECT_EQ(peopleCellText(kim, 3, LanguageType::GERMANY), QStringLiteral("05-März-1980"));
    // A column past the last one gives an empty string.
    EXPECT_EQ(peopleCellText(kim, 4, LanguageType::ENGLISH), QString());
    // Every gender other than Male, including All, shows the female text.
    for (const GanderType other : {GanderType::Female, GanderType::All}) {
        kim.genderType = other;
        EXPECT_EQ(peopleCellText(kim, 2, LanguageType::ENGLISH), localized(QStringLiteral("IDS_STRING_FEMALE")));
    }
    // A name typed with separate accent marks is drawn composed; the person keeps it as typed.
    const QString composed = QStringLiteral("Nguyễn Thị Ánh Tuyết");
    // Form D splits each accented letter into a base letter plus combining marks, which is how a
    // name typed with separate marks arrives.
    kim.strName = composed.normalized(QString::NormalizationForm_D);
    // The cell shows the composed form while the stored name stays as typed.
    EXPECT_EQ(peopleCellText(kim, 1, LanguageType::ENGLISH), composed);
    EXPECT_EQ(kim.strName, composed.normalized(QString::NormalizationForm_D));
}

} // namespace
} // namespace tessarin::people
