#pragma once
// The content of a sample file: one signed 32-bit two's-complement integer per sample,
// little-endian, no header, no trailer. Files written by earlier runs are read back by
// later ones, so the byte order is fixed here and never taken from the host.
#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

namespace tessarin {

inline constexpr std::int64_t kSampleBytes = 4;

// count x 4 bytes, sample i at byte offset 4 x i.
QByteArray encodeSamples(std::span<const std::int32_t> samples);

// Exactly `count` samples from the start of `bytes`: a longer file gives its first ones, a
// shorter one is zero-filled (the bytes of a partial last sample are dropped), so a
// truncated recording is analysed as the same recording padded with silence.
std::vector<std::int32_t> decodeSamples(const QByteArray& bytes, std::int64_t count);

} // namespace tessarin
