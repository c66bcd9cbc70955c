/*
 * Checks the setting enums' helpers. rawValue gives each case's stored number or language code,
 * and allCases lists the cases in a fixed order. fromRawValue maps a raw value back to a case only
 * on an exact match, and SettingHash hashes a case by its raw value.
 */
#include "SettingEnums.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace tessarin {
namespace {

TEST(SettingEnumsTest, RawValuesAndCaseOrder)
{
    EXPECT_EQ(rawValue(MeasureMode::APGMode), 22500);
    EXPECT_EQ(rawValue(MeasureMode::HRVMode_3MIN), 90000);
    EXPECT_EQ(rawValue(MeasureMode::HRVMode_5MIN), 150000);
    EXPECT_EQ(rawValue(MeasureTime::HRV_5MIN), 5);
    EXPECT_EQ(rawValue(RaceType::WEST), 1);
    EXPECT_EQ(rawValue(LanguageType::CHINESE), "zh-Hans");
    EXPECT_EQ(rawValue(NoticeMode::NoticeMODE), 1);
    EXPECT_EQ(rawValue(DeletePasswordMode::PASSWORDMODE), 1);

    // allCases can be evaluated at compile time. The expected order puts Korean first and German
    // last, which is not the alphabetical order of the codes.
    constexpr auto languages = allCases<LanguageType>();
    const std::array<LanguageType, 5> order{LanguageType::KOREAN, LanguageType::ENGLISH, LanguageType::CHINESE,
                                            LanguageType::JAPANESE, LanguageType::GERMANY};
    EXPECT_EQ(languages, order);
    EXPECT_EQ(allCases<MeasureMode>().front(), MeasureMode::APGMode);
}

TEST(SettingEnumsTest, FromRawValueMatchesExactlyOnly)
{
    EXPECT_EQ(fromRawValue<MeasureMode>(150000), MeasureMode::HRVMode_5MIN);
    EXPECT_EQ(fromRawValue<MeasureMode>(90001), std::nullopt);
    EXPECT_EQ(fromRawValue<MeasureTime>(4), std::nullopt);
    EXPECT_EQ(fromRawValue<LanguageType>("de"), LanguageType::GERMANY);
    // Each of these near misses must give nullopt: a region suffix, upper case, the interface-only
    // "Base", an empty string and a bare prefix of "zh-Hans". So no prefix or case-insensitive
    // matching is done.
    for (const char* code : {"en-US", "EN", "Base", "", "zh"})
        EXPECT_EQ(fromRawValue<LanguageType>(code), std::nullopt) << code;
    EXPECT_EQ(fromRawValue<CommentMode>(-1), std::nullopt);
}

TEST(SettingEnumsTest, HashesByRawValue)
{
    std::unordered_set<LanguageType, SettingHash> seen{LanguageType::KOREAN, LanguageType::GERMANY, LanguageType::KOREAN};
    EXPECT_EQ(seen.size(), 2u);
    // A case hashes like std::hash of its int64 raw value, so 22500 and APGMode land in the same
    // bucket.
    EXPECT_EQ(SettingHash{}(MeasureMode::APGMode), std::hash<std::int64_t>{}(22500));
}

} // namespace
} // namespace tessarin
