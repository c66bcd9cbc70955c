#pragma once
// Walks the non-zero entries of a beat array. A recording holds one beat in about 400
// samples, so whole blocks of zeros are skipped at once; this keeps the several passes of
// an analysis over up to 150000 entries cheap.
#include <cstdint>
#include <span>

namespace tessarin::engine {

template <typename Visit>
void forEachBeat(std::span<const std::int64_t> values, std::int64_t n, Visit&& visit)
{
    constexpr std::int64_t block = 8;
    std::int64_t i = 0;
    while (i < n) {
        if (i + block <= n) {
            std::int64_t any = 0;
            for (std::int64_t k = 0; k < block; ++k)
                any |= values[i + k];
            if (any == 0) {
                i += block;
                continue;
            }
        }
        const std::int64_t end = (i + block <= n) ? i + block : n;
        for (; i < end; ++i)
            if (values[i] != 0)
                visit(i, values[i]);
    }
}

} // namespace tessarin::engine
