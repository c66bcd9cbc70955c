#pragma once
// Per-age centre values from which the reference tables are rebuilt.
#include <array>
#include <cstdint>

namespace tessarin::engine {

// Column of a centre row. PSI and MSI hold the logarithmic centre L (the tables hold e^L);
// TP, VLF, LF and HF are natural logarithms of powers in ms², LFNorm is percent.
enum RefCentreColumn : std::int32_t {
    kCentreHrtM, kCentreHrtF, kCentreSdnnM, kCentreSdnnF,
    kCentreLnPsiM, kCentreLnPsiF, kCentreLnMsiM, kCentreLnMsiF,
    kCentreTpM, kCentreTpF, kCentreVlfM, kCentreVlfF,
    kCentreLfM, kCentreLfF, kCentreHfM, kCentreHfF,
    kCentreLfnM, kCentreLfnF,
    kCentreColumnCount
};

// Rows for ages 5..79, then one row that serves every age from 80 up.
inline constexpr std::int64_t kRefCentreRows = 76;
inline constexpr std::int32_t kRefCentreFirstAge = 5;
inline constexpr std::int32_t kRefCentreLastAge = 80;

using RefCentreRow = std::array<double, kCentreColumnCount>;
using RefCentreTable = std::array<RefCentreRow, kRefCentreRows>;

extern const RefCentreTable kRefCentres;

// The centre row of an age; every age from 80 up shares the last row.
const RefCentreRow& refCentresOfAge(std::int32_t age);

} // namespace tessarin::engine
