#pragma once
// The setting enumerations and their raw values, which files, archives and the other
// layers see. Each can be built from its raw value by exact match, compared, hashed by its
// raw value, and lists its cases in declaration order.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace tessarin {

// The raw value is the number of samples: 45 s, 3 min and 5 min at 500 samples per second.
enum class MeasureMode { APGMode, HRVMode_3MIN, HRVMode_5MIN };
enum class MeasureTime { HRV_3MIN, HRV_5MIN };   // minutes of an HRV recording
enum class RaceType { ASIA, WEST };              // reference population of the HRV tables
enum class LanguageType { KOREAN, ENGLISH, CHINESE, JAPANESE, GERMANY };
enum class CommentMode { COMMENTMODE, INPUTMODE };
enum class NoticeMode { COMMENTMODE, NoticeMODE };
enum class DeletePasswordMode { NOPASSWORDMODE, PASSWORDMODE };

// EnumRawValues<E>::cases lists (case, raw value) in declaration order.
template <typename E> struct EnumRawValues;

template <> struct EnumRawValues<MeasureMode> {
    static constexpr std::array<std::pair<MeasureMode, std::int64_t>, 3> cases{{
        {MeasureMode::APGMode, 22500}, {MeasureMode::HRVMode_3MIN, 90000}, {MeasureMode::HRVMode_5MIN, 150000}}};
};
template <> struct EnumRawValues<MeasureTime> {
    static constexpr std::array<std::pair<MeasureTime, std::int64_t>, 2> cases{{
        {MeasureTime::HRV_3MIN, 3}, {MeasureTime::HRV_5MIN, 5}}};
};
template <> struct EnumRawValues<RaceType> {
    static constexpr std::array<std::pair<RaceType, std::int64_t>, 2> cases{{
        {RaceType::ASIA, 0}, {RaceType::WEST, 1}}};
};
template <> struct EnumRawValues<LanguageType> {
    static constexpr std::array<std::pair<LanguageType, std::string_view>, 5> cases{{
        {LanguageType::KOREAN, "ko"}, {LanguageType::ENGLISH, "en"}, {LanguageType::CHINESE, "zh-Hans"},
        {LanguageType::JAPANESE, "ja"}, {LanguageType::GERMANY, "de"}}};
};
template <> struct EnumRawValues<CommentMode> {
    static constexpr std::array<std::pair<CommentMode, std::int64_t>, 2> cases{{
        {CommentMode::COMMENTMODE, 0}, {CommentMode::INPUTMODE, 1}}};
};
template <> struct EnumRawValues<NoticeMode> {
    static constexpr std::array<std::pair<NoticeMode, std::int64_t>, 2> cases{{
        {NoticeMode::COMMENTMODE, 0}, {NoticeMode::NoticeMODE, 1}}};
};
template <> struct EnumRawValues<DeletePasswordMode> {
    static constexpr std::array<std::pair<DeletePasswordMode, std::int64_t>, 2> cases{{
        {DeletePasswordMode::NOPASSWORDMODE, 0}, {DeletePasswordMode::PASSWORDMODE, 1}}};
};

template <typename E>
using RawValueType = typename decltype(EnumRawValues<E>::cases)::value_type::second_type;

template <typename E>
constexpr RawValueType<E> rawValue(E value)
{
    for (const auto& [item, raw] : EnumRawValues<E>::cases)
        if (item == value)
            return raw;
    return EnumRawValues<E>::cases.front().second;   // unreachable for a declared case
}

// Exact match only: "en-US" is no language and 4 is no measure time.
template <typename E>
constexpr std::optional<E> fromRawValue(RawValueType<E> raw)
{
    for (const auto& [item, value] : EnumRawValues<E>::cases)
        if (value == raw)
            return item;
    return std::nullopt;
}

template <typename E>
constexpr auto allCases()
{
    std::array<E, EnumRawValues<E>::cases.size()> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = EnumRawValues<E>::cases[i].first;
    return result;
}

// Hash by raw value, for hash containers keyed by a setting.
struct SettingHash {
    template <typename E>
    std::size_t operator()(E value) const
    {
        return std::hash<RawValueType<E>>{}(rawValue(value));
    }
};

} // namespace tessarin
