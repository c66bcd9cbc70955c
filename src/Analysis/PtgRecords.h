#pragma once
// Records of the APG analysis: the per-beat record, which never leaves the engine, and the
// result record returned by value. Their names and field orders are part of the system's
// vocabulary, so they keep their historical spelling.
#include <array>
#include <cstdint>

namespace tessarin::engine {

inline constexpr std::size_t kPwWindowLength = 120;

// One detected beat. Its windows hold the 120 entries that are used (the historical record
// kept 600, of which the rest was never read); the field order is the historical one.
struct _PWDATA {
    std::int32_t nFlag = 0;
    std::array<double, kPwWindowLength> dPulse{}; // filtered pulse, entry W = decimated sample p - 24 + W
    std::array<double, kPwWindowLength> dApg{};   // APG over the same samples
    std::array<double, 5> dAmp{};      // APG at the a, b, c, d and e waves
    std::array<std::int32_t, 5> nPos{}; // a..e as window indices (a is always 23)
    std::array<std::int32_t, 5> nPosSpare{};
    double dAgingIndex = 0.0;
    std::int32_t nDetailedType = 0;    // 1..27
    std::int32_t nType = 0;            // class 0..7
    std::int32_t nSpare = 0;
};

// The APG analysis's result. `type` and `Age` are -1 when no beat fell in a wave-type class.
struct _PTGRESULT {
    std::array<double, 120> dPw{};          // pulse window of the representative beat
    std::array<double, 120> dAccpw{};       // APG window of the representative beat
    std::array<std::int32_t, 100> nAgeHist{}; // typed beats per single-beat age
    std::int32_t type = 0;                  // dominant class 0..6
    std::int32_t DetailedType = 0;          // most frequent detailed type minus one, 0..24
    double PtgInde = 0.0;                   // aging index of the class medians
    std::int32_t Age = 0;                   // vascular age, years
    double bpa = 0.0;
    double cpa = 0.0;
    double dpa = 0.0;
    double epa = 0.0;
    std::int32_t atoe = 0;                  // a-to-e time, ms
    double dMeanHrt = 0.0;                  // beats per minute
    std::array<double, 8> dtype{};          // percent of beats per class
    std::array<double, 26> dDetailedType{}; // percent of typed beats per detailed type 1..26
    std::array<std::int32_t, 5> npParaX{};  // a..e window positions of the representative beat
    std::array<double, 5> dbpParaY{};       // a..e amplitudes of the representative beat
};

} // namespace tessarin::engine
