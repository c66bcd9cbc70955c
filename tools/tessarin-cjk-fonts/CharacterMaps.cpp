#include "CharacterMaps.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tessarin::cjkfonts {
namespace {

bool isRadical(std::uint32_t c)
{
    return c >= 0x2E80 && c <= 0x2FDF;
}

// Where several characters share a glyph, the one text writes for that shape, in this order;
// the others sharing its glyph are left out.
constexpr std::array<std::uint32_t, 10> kPreferred{
    0x00B7,   // MIDDLE DOT, the separator of Chinese names, which the Chinese cut also gives the
              // bullet, the hyphenation point and the katakana middle dot
    0x30FB,   // KATAKANA MIDDLE DOT, not HYPHENATION POINT
    0x2013,   // EN DASH, not FIGURE DASH
    0x2018,   // LEFT SINGLE QUOTATION MARK, not MODIFIER LETTER TURNED COMMA
    0x3000,   // IDEOGRAPHIC SPACE, not EM SPACE
    0xFF5E,   // FULLWIDTH TILDE, the Japanese range sign, not WAVE DASH
    0xFF0F,   // FULLWIDTH SOLIDUS, not DIVISION SLASH
    0xFF40,   // FULLWIDTH GRAVE ACCENT, not REVERSED PRIME
    0x3008,   // LEFT ANGLE BRACKET, not U+2329, which decomposes to it
    0x3009,   // RIGHT ANGLE BRACKET, not U+232A
};

// A few ideographs of Extension A share the glyph of a common ideograph ("㬵" and "胶"); the
// common one, from the unified block's first part, is kept.
bool isCommonIdeograph(std::uint32_t c)
{
    return c >= 0x4E00 && c <= 0x9FFF;
}

bool isExtensionA(std::uint32_t c)
{
    return c >= 0x3400 && c <= 0x4DBF;
}

void checkGlyph(std::uint64_t glyph, std::uint32_t glyphCount)
{
    if (glyph >= glyphCount)
        throw std::runtime_error("a character map names a glyph the face does not have");
}

// One Unicode subtable: its format, where it starts and a reader of its own bytes.
using SubtableVisit = std::function<void(std::uint16_t format, std::size_t at, const Reader& map)>;

std::size_t subtableLength(const Reader& table, std::size_t at)
{
    const std::uint16_t format = table.u16(at);
    if (format == 8 || format == 10 || format == 12 || format == 13)
        return table.u32(at + 4);
    if (format == 14)
        return table.u32(at + 2);
    return table.u16(at + 2);
}

// Format 4 (the Basic Multilingual Plane): segments of consecutive code points, each mapping
// by a delta alone or through a glyph array.
struct Segment {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::int32_t delta = 0;
    std::vector<std::uint16_t> glyphs;   // empty for a segment that maps by delta alone
};

std::vector<Segment> readFormat4(const Reader& map, std::size_t at)
{
    const std::size_t segments = map.u16(at + 6) / 2;
    const std::size_t ends = at + 14;
    const std::size_t starts = ends + segments * 2 + 2;
    const std::size_t deltas = starts + segments * 2;
    const std::size_t rangeOffsets = deltas + segments * 2;
    map.check(at, 16 + segments * 8);
    std::vector<Segment> read;
    for (std::size_t s = 0; s < segments; ++s) {
        Segment segment{map.u16(starts + s * 2), map.u16(ends + s * 2), std::int16_t(map.u16(deltas + s * 2)), {}};
        const std::uint16_t rangeOffset = map.u16(rangeOffsets + s * 2);
        if (segment.end < segment.start)
            continue;
        if (rangeOffset != 0) {
            const std::size_t first = rangeOffsets + s * 2 + rangeOffset;
            for (std::uint32_t c = segment.start; c <= segment.end; ++c) {
                const std::uint16_t glyph = map.u16(first + (c - segment.start) * 2);
                segment.glyphs.push_back(glyph == 0 ? 0 : std::uint16_t(glyph + segment.delta));
            }
            segment.delta = 0;
        }
        read.push_back(std::move(segment));
    }
    return read;
}

std::uint32_t glyphOf(const Segment& segment, std::uint32_t c)
{
    if (!segment.glyphs.empty())
        return segment.glyphs[c - segment.start];
    return std::uint16_t(c + std::uint32_t(segment.delta));
}

void readFormat4Into(CodeMap& map, const Reader& subtable, std::size_t at, std::uint32_t glyphCount)
{
    for (const Segment& segment : readFormat4(subtable, at)) {
        // U+FFFF, the map's closing segment, maps to glyph 0 by convention.
        for (std::uint32_t c = segment.start; c <= segment.end && c != 0xFFFF; ++c) {
            const std::uint32_t glyph = glyphOf(segment, c);
            checkGlyph(glyph, glyphCount);
            if (glyph != 0)
                map.emplace(c, glyph);
        }
    }
}

struct Group {
    std::uint32_t start, end, glyph;
};

std::vector<Group> readFormat12(const Reader& map, std::size_t at)
{
    const std::uint32_t groups = map.u32(at + 12);
    map.check(at + 16, std::size_t(groups) * 12);
    std::vector<Group> read;
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::size_t group = at + 16 + std::size_t(g) * 12;
        const Group old{map.u32(group), map.u32(group + 4), map.u32(group + 8)};
        if (old.end < old.start || old.end > 0x10FFFF)
            throw std::runtime_error("a format 12 group runs backwards or past U+10FFFF");
        read.push_back(old);
    }
    return read;
}

void readFormat12Into(CodeMap& map, const Reader& subtable, std::size_t at, std::uint32_t glyphCount)
{
    for (const Group& group : readFormat12(subtable, at)) {
        checkGlyph(std::uint64_t(group.glyph) + (group.end - group.start), glyphCount);
        for (std::uint32_t c = group.start; c <= group.end; ++c)
            if (group.glyph + (c - group.start) != 0)
                map.emplace(c, group.glyph + (c - group.start));
    }
}

// Calls `keep` with each maximal run of code points from `start` to `end` that are not left out.
void forEachKeptRun(std::uint32_t start, std::uint32_t end, const CodePoints& leftOut,
                    const std::function<void(std::uint32_t, std::uint32_t)>& keep)
{
    std::uint32_t from = start;
    for (auto it = leftOut.lower_bound(start); it != leftOut.end() && *it <= end; ++it) {
        if (*it > from)
            keep(from, *it - 1);
        from = *it + 1;
    }
    if (from <= end && from >= start)
        keep(from, end);
}

// Each segment keeps its kind, cut around the code points left out, so that the map grows by
// a segment for each at most and stays within the format's 64 KB.
Bytes filterFormat4(const Reader& map, std::size_t at, const CodePoints& leftOut)
{
    std::vector<Segment> kept;
    for (const Segment& segment : readFormat4(map, at)) {
        forEachKeptRun(segment.start, segment.end, leftOut, [&](std::uint32_t from, std::uint32_t to) {
            Segment part{from, to, segment.delta, {}};
            if (!segment.glyphs.empty())
                part.glyphs.assign(segment.glyphs.begin() + std::ptrdiff_t(from - segment.start),
                                   segment.glyphs.begin() + std::ptrdiff_t(to - segment.start + 1));
            kept.push_back(std::move(part));
        });
    }
    if (kept.empty() || kept.back().end != 0xFFFF)
        kept.push_back(Segment{0xFFFF, 0xFFFF, 1, {}});

    const std::size_t count = kept.size();
    std::size_t arrayLength = 0;
    for (const Segment& segment : kept)
        arrayLength += segment.glyphs.size();
    std::uint32_t searchRange = 2;
    std::uint32_t entrySelector = 0;
    while (searchRange * 2 <= count * 2) {
        searchRange *= 2;
        ++entrySelector;
    }
    const std::size_t length = 16 + count * 8 + arrayLength * 2;
    if (length > 0xFFFF)
        throw std::runtime_error("the filtered format 4 map does not fit its 64 KB");

    Bytes out;
    put16(out, 4);
    put16(out, std::uint32_t(length));
    put16(out, map.u16(at + 4));   // language
    put16(out, std::uint32_t(count * 2));
    put16(out, searchRange);
    put16(out, entrySelector);
    put16(out, std::uint32_t(count * 2 - searchRange));
    for (const Segment& segment : kept)
        put16(out, segment.end);
    put16(out, 0);
    for (const Segment& segment : kept)
        put16(out, segment.start);
    for (const Segment& segment : kept)
        put16(out, std::uint32_t(segment.delta) & 0xFFFF);
    std::size_t arrayIndex = 0;
    for (std::size_t s = 0; s < count; ++s) {
        if (kept[s].glyphs.empty()) {
            put16(out, 0);
            continue;
        }
        // From this word to the segment's first glyph in the array that follows.
        put16(out, std::uint32_t((count - s + arrayIndex) * 2));
        arrayIndex += kept[s].glyphs.size();
    }
    for (const Segment& segment : kept)
        for (std::uint16_t glyph : segment.glyphs)
            put16(out, glyph);
    return out;
}

// Format 12 (all planes): sequential groups, each cut around the code points left out.
Bytes filterFormat12(const Reader& map, std::size_t at, const CodePoints& leftOut)
{
    std::vector<Group> kept;
    for (const Group& group : readFormat12(map, at))
        forEachKeptRun(group.start, group.end, leftOut, [&](std::uint32_t from, std::uint32_t to) {
            kept.push_back({from, to, group.glyph + (from - group.start)});
        });
    Bytes out;
    put16(out, 12);
    put16(out, 0);
    put32(out, std::uint32_t(16 + kept.size() * 12));
    put32(out, map.u32(at + 8));   // language
    put32(out, std::uint32_t(kept.size()));
    for (const Group& group : kept) {
        put32(out, group.start);
        put32(out, group.end);
        put32(out, group.glyph);
    }
    return out;
}

// The chosen one of code points that share a glyph; none where they are all to stay.
std::optional<std::uint32_t> preferredOf(const std::vector<std::uint32_t>& sharing)
{
    for (const std::uint32_t preferred : kPreferred)
        if (std::find(sharing.begin(), sharing.end(), preferred) != sharing.end())
            return preferred;
    const auto common = std::find_if(sharing.begin(), sharing.end(), isCommonIdeograph);
    if (common != sharing.end()
        && std::all_of(sharing.begin(), sharing.end(), [&](std::uint32_t c) { return c == *common || isExtensionA(c); }))
        return *common;
    return std::nullopt;
}

} // namespace

CodeMap readUnicodeMap(const Reader& file, const TableRecord& cmap, std::uint32_t glyphCount)
{
    const Reader table = file.part(cmap.offset, cmap.length, "the 'cmap' table");
    const std::size_t start = cmap.offset;
    CodeMap map;
    const std::uint16_t records = table.u16(start + 2);
    for (std::uint16_t i = 0; i < records; ++i) {
        const std::size_t at = start + table.u32(start + 4 + std::size_t(i) * 8 + 4);
        const Reader subtable = table.part(at, subtableLength(table, at), "a character map");
        const std::uint16_t format = subtable.u16(at);
        if (format == 4)
            readFormat4Into(map, subtable, at, glyphCount);
        else if (format == 12)
            readFormat12Into(map, subtable, at, glyphCount);
    }
    return map;
}

CodePoints codePointsLeftOut(const CodeMap& map)
{
    CodePoints leftOut;
    std::map<std::uint32_t, std::vector<std::uint32_t>> sharing;   // glyph to its BMP code points
    for (const auto& [c, glyph] : map) {
        if (isRadical(c))
            leftOut.insert(c);
        else if (c < 0x10000)
            sharing[glyph].push_back(c);
    }
    for (const auto& [glyph, codePoints] : sharing) {
        if (codePoints.size() < 2)
            continue;
        if (const std::optional<std::uint32_t> kept = preferredOf(codePoints))
            for (const std::uint32_t c : codePoints)
                if (c != *kept)
                    leftOut.insert(c);
    }
    return leftOut;
}

Bytes filterCmap(const Reader& file, const TableRecord& cmap, const CodePoints& leftOut)
{
    const Reader table = file.part(cmap.offset, cmap.length, "the 'cmap' table");
    const std::size_t start = cmap.offset;
    const std::uint16_t records = table.u16(start + 2);
    std::map<std::uint32_t, std::uint32_t> newOffsetOf;   // shared subtables stay shared
    Bytes subtables;
    Bytes head;
    put16(head, 0);
    put16(head, records);
    const std::size_t headLength = 4 + std::size_t(records) * 8;
    for (std::uint16_t i = 0; i < records; ++i) {
        const std::size_t record = start + 4 + std::size_t(i) * 8;
        const std::uint32_t oldOffset = table.u32(record + 4);
        if (!newOffsetOf.count(oldOffset)) {
            const std::size_t at = start + oldOffset;
            const std::size_t length = subtableLength(table, at);
            const Reader map = table.part(at, length, "a character map");
            const std::uint16_t format = map.u16(at);
            Bytes subtable;
            if (format == 4)
                subtable = filterFormat4(map, at, leftOut);
            else if (format == 12)
                subtable = filterFormat12(map, at, leftOut);
            else
                subtable = map.slice(at, length);
            while (subtables.size() % 4 != 0)
                subtables.push_back(0);
            newOffsetOf[oldOffset] = std::uint32_t(headLength + subtables.size());
            subtables.insert(subtables.end(), subtable.begin(), subtable.end());
        }
        put16(head, table.u16(record));
        put16(head, table.u16(record + 2));
        put32(head, newOffsetOf[oldOffset]);
    }
    head.insert(head.end(), subtables.begin(), subtables.end());
    return head;
}

} // namespace tessarin::cjkfonts
