#pragma once
// The tab identifiers the result screens switch to.
namespace tessarin::resulttabs {

inline constexpr char kMainTab[] = "mainTab";
inline constexpr char kUserInfoTab[] = "userInfoTab";
inline constexpr char kApgResultTab[] = "apgResultTab";
inline constexpr char kHrvResultTab[] = "hrvResultTab";
inline constexpr char kApgHistoryTab[] = "apgHistoryTab";

} // namespace tessarin::resulttabs
