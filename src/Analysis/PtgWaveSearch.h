#pragma once
// The a..e wave search of one beat, on its APG segment and its filtered pulse.
#include <cstdint>
#include <span>

namespace tessarin::engine {

struct PtgWaves {
    std::int32_t B = 0; // b wave, as segment index
    std::int32_t c = 0;
    std::int32_t d = 0;
    std::int32_t e = 0;
    std::int32_t endOfSystole = 0;   // raw index k0
    std::int32_t validatedEnd = 0;   // cu, or u in the branch that rewrites it
    std::int32_t troughNearBeat = 0; // 2 when the first trough lies nearer the beat than to e, else 7
};

// work: the segment work array; its first `length` entries are the beat's segment, and the
// entries after them (left by earlier beats) take part in the flat-point test, which reads
// up to index length + 2. pulseFromBeat: the filtered pulse from the beat position on, at
// least ceil(1.5 * width) entries. width: the segment width w (length = w + 2).
// A width outside 22..60, a length other than w + 2 or above 64, or a work array shorter
// than length gives the empty result (every position 0), never a position past the segment.
PtgWaves FindWaves(std::span<const double> work, std::int32_t length,
                   std::span<const double> pulseFromBeat, std::int32_t width);

} // namespace tessarin::engine
