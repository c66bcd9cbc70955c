#pragma once
// The identifiers of the main window's screens and of the two windows the settings screen
// opens. The two link names keep their historical spelling ("Seial", "Execl").
namespace tessarin::tabs {

inline constexpr char kMainTab[] = "mainTab";
inline constexpr char kUserInfoTab[] = "userInfoTab";
inline constexpr char kSetupTab[] = "setupTab";
inline constexpr char kMeasureTab[] = "measureTab";
inline constexpr char kApgResultTab[] = "apgResultTab";
inline constexpr char kHrvResultTab[] = "hrvResultTab";
inline constexpr char kApgHistoryTab[] = "apgHistoryTab";
inline constexpr char kHrvHistoryTab[] = "hrvHistoryTab";

inline constexpr char kSerialWindowLink[] = "segueSeialView";
inline constexpr char kExcelWindowLink[] = "segueExeclView";

} // namespace tessarin::tabs
