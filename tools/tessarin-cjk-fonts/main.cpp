// Writes a copy of a Noto Sans CJK collection whose character maps leave out the CJK
// radicals (U+2E80–U+2EFF) and the Kangxi radicals (U+2F00–U+2FDF):
//   tessarin-cjk-fonts <source.ttc> <copy.ttc> <family>...
// The copy holds the faces of the named families, in that order; it fails when one is missing.
//
// Why: these faces map most radicals to the very glyphs of the unified ideographs (U+2F00 ⼀
// draws as U+4E00 一). Qt's PDF writer names each embedded glyph by the lowest code point that
// maps to it, so a page printed with the installed faces reads back "⾼い" where it shows
// "高い", and a name copied out of a report matches nothing. With the radicals gone from the
// maps, every glyph has only its ideograph left. Outlines, metrics and names stay as they are,
// so the printed look is the same.
//
// The copy is the source file with new character maps appended and a collection header that
// lists the kept faces; every other table is shared with the source bytes as they were.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kFirstLeftOut = 0x2E80;
constexpr std::uint32_t kLastLeftOut = 0x2FDF;

std::uint32_t tag(const char (&name)[5])
{
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16
        | std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// Big-endian reads that refuse to run past the end of the file.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : m_bytes(bytes) {}

    std::uint16_t u16(std::size_t at) const
    {
        check(at, 2);
        return std::uint16_t(m_bytes[at] << 8 | m_bytes[at + 1]);
    }
    std::uint32_t u32(std::size_t at) const
    {
        check(at, 4);
        return std::uint32_t(m_bytes[at]) << 24 | std::uint32_t(m_bytes[at + 1]) << 16
            | std::uint32_t(m_bytes[at + 2]) << 8 | std::uint32_t(m_bytes[at + 3]);
    }
    Bytes slice(std::size_t at, std::size_t length) const
    {
        check(at, length);
        return Bytes(m_bytes.begin() + std::ptrdiff_t(at), m_bytes.begin() + std::ptrdiff_t(at + length));
    }
    void check(std::size_t at, std::size_t length) const
    {
        if (at > m_bytes.size() || length > m_bytes.size() - at)
            throw std::runtime_error("the font file ends inside a table");
    }

private:
    const Bytes& m_bytes;
};

void put16(Bytes& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

void set32(Bytes& out, std::size_t at, std::uint32_t value)
{
    out[at] = std::uint8_t(value >> 24);
    out[at + 1] = std::uint8_t(value >> 16);
    out[at + 2] = std::uint8_t(value >> 8);
    out[at + 3] = std::uint8_t(value);
}

std::uint32_t tableChecksum(const Bytes& table)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < table.size() ? table[i + k] : 0);
        sum += word;
    }
    return sum;
}

struct TableRecord {
    std::size_t recordAt = 0;   // where the record stands in the file, to rewrite it
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct Face {
    std::uint32_t directoryOffset = 0;
    std::optional<TableRecord> cmap;
    std::optional<TableRecord> name;
};

Face readFace(const Reader& file, std::uint32_t directoryOffset)
{
    Face face{directoryOffset, {}, {}};
    const std::uint16_t tables = file.u16(directoryOffset + 4);
    for (std::uint16_t i = 0; i < tables; ++i) {
        const std::size_t at = directoryOffset + 12 + std::size_t(i) * 16;
        const TableRecord record{at, file.u32(at + 8), file.u32(at + 12)};
        file.check(record.offset, record.length);
        if (file.u32(at) == tag("cmap"))
            face.cmap = record;
        else if (file.u32(at) == tag("name"))
            face.name = record;
    }
    return face;
}

// The family name (name ID 1) in its Windows Unicode record, as UTF-8; ASCII is all the
// Noto family names hold.
std::string familyName(const Reader& file, const TableRecord& name)
{
    const std::size_t table = name.offset;
    const std::uint16_t count = file.u16(table + 2);
    const std::size_t strings = table + file.u16(table + 4);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = table + 6 + std::size_t(i) * 12;
        if (file.u16(at) != 3 || file.u16(at + 2) != 1 || file.u16(at + 6) != 1)
            continue;
        const std::uint16_t length = file.u16(at + 8);
        const std::size_t text = strings + file.u16(at + 10);
        std::string family;
        for (std::size_t k = 0; k + 1 < length; k += 2) {
            const std::uint16_t unit = file.u16(text + k);
            family.push_back(unit < 0x80 ? char(unit) : '?');
        }
        return family;
    }
    return {};
}

// Format 4 (the Basic Multilingual Plane): each segment keeps its kind, cut around the range
// left out, so the map grows by one segment at most and stays within the format's 64 KB.
struct Segment {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::int32_t delta = 0;
    std::vector<std::uint16_t> glyphs;   // empty for a segment that maps by delta alone
};

Bytes filterFormat4(const Reader& file, std::size_t at)
{
    const std::size_t segments = file.u16(at + 6) / 2;
    const std::size_t ends = at + 14;
    const std::size_t starts = ends + segments * 2 + 2;
    const std::size_t deltas = starts + segments * 2;
    const std::size_t rangeOffsets = deltas + segments * 2;

    std::vector<Segment> kept;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint32_t start = file.u16(starts + s * 2);
        const std::uint32_t end = file.u16(ends + s * 2);
        const std::int32_t delta = std::int16_t(file.u16(deltas + s * 2));
        const std::uint16_t rangeOffset = file.u16(rangeOffsets + s * 2);
        if (end < start)
            continue;
        std::vector<std::uint16_t> glyphs;
        if (rangeOffset != 0) {
            const std::size_t first = rangeOffsets + s * 2 + rangeOffset;
            for (std::uint32_t c = start; c <= end; ++c) {
                const std::uint16_t glyph = file.u16(first + (c - start) * 2);
                glyphs.push_back(glyph == 0 ? 0 : std::uint16_t(glyph + delta));
            }
        }
        const auto keepPart = [&](std::uint32_t from, std::uint32_t to) {
            Segment part{from, to, delta, {}};
            if (!glyphs.empty()) {
                part.delta = 0;
                part.glyphs.assign(glyphs.begin() + std::ptrdiff_t(from - start),
                                   glyphs.begin() + std::ptrdiff_t(to - start + 1));
            }
            kept.push_back(std::move(part));
        };
        if (end < kFirstLeftOut || start > kLastLeftOut) {
            keepPart(start, end);
            continue;
        }
        if (start < kFirstLeftOut)
            keepPart(start, kFirstLeftOut - 1);
        if (end > kLastLeftOut)
            keepPart(kLastLeftOut + 1, end);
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
    put16(out, file.u16(at + 4));   // language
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

// Format 12 (all planes): sequential groups, each cut around the range left out.
Bytes filterFormat12(const Reader& file, std::size_t at)
{
    struct Group {
        std::uint32_t start, end, glyph;
    };
    std::vector<Group> kept;
    const std::uint32_t groups = file.u32(at + 12);
    file.check(at + 16, std::size_t(groups) * 12);
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::size_t group = at + 16 + std::size_t(g) * 12;
        const Group old{file.u32(group), file.u32(group + 4), file.u32(group + 8)};
        if (old.end < kFirstLeftOut || old.start > kLastLeftOut) {
            kept.push_back(old);
            continue;
        }
        if (old.start < kFirstLeftOut)
            kept.push_back({old.start, kFirstLeftOut - 1, old.glyph});
        if (old.end > kLastLeftOut)
            kept.push_back({kLastLeftOut + 1, old.end, old.glyph + (kLastLeftOut + 1 - old.start)});
    }
    Bytes out;
    put16(out, 12);
    put16(out, 0);
    put32(out, std::uint32_t(16 + kept.size() * 12));
    put32(out, file.u32(at + 8));   // language
    put32(out, std::uint32_t(kept.size()));
    for (const Group& group : kept) {
        put32(out, group.start);
        put32(out, group.end);
        put32(out, group.glyph);
    }
    return out;
}

// A new character map with the same encoding records; the Unicode maps (formats 4 and 12)
// are filtered, every other subtable (the variation sequences, the old Macintosh encodings,
// which hold no Unicode code points) is kept byte for byte.
Bytes filterCmap(const Reader& file, const TableRecord& cmap)
{
    const std::size_t table = cmap.offset;
    const std::uint16_t records = file.u16(table + 2);
    std::map<std::uint32_t, std::uint32_t> newOffsetOf;   // shared subtables stay shared
    Bytes subtables;
    Bytes head;
    put16(head, 0);
    put16(head, records);
    const std::size_t headLength = 4 + std::size_t(records) * 8;
    for (std::uint16_t i = 0; i < records; ++i) {
        const std::size_t record = table + 4 + std::size_t(i) * 8;
        const std::uint32_t oldOffset = file.u32(record + 4);
        if (!newOffsetOf.count(oldOffset)) {
            const std::size_t at = table + oldOffset;
            const std::uint16_t format = file.u16(at);
            Bytes subtable;
            if (format == 4)
                subtable = filterFormat4(file, at);
            else if (format == 12)
                subtable = filterFormat12(file, at);
            else if (format == 8 || format == 10 || format == 13)
                subtable = file.slice(at, file.u32(at + 4));
            else if (format == 14)
                subtable = file.slice(at, file.u32(at + 2));
            else
                subtable = file.slice(at, file.u16(at + 2));
            while (subtables.size() % 4 != 0)
                subtables.push_back(0);
            newOffsetOf[oldOffset] = std::uint32_t(headLength + subtables.size());
            subtables.insert(subtables.end(), subtable.begin(), subtable.end());
        }
        put16(head, file.u16(record));
        put16(head, file.u16(record + 2));
        put32(head, newOffsetOf[oldOffset]);
    }
    head.insert(head.end(), subtables.begin(), subtables.end());
    return head;
}

Bytes readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const char* path, const Bytes& bytes)
{
    const std::string partial = std::string(path) + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + partial);
    }
    if (std::rename(partial.c_str(), path) != 0)
        throw std::runtime_error(std::string("cannot rename ") + partial + " to " + path);
}

Bytes copyWithoutRadicals(const Bytes& source, const std::vector<std::string>& families)
{
    const Reader file(source);
    if (file.u32(0) != tag("ttcf"))
        throw std::runtime_error("not a font collection (no 'ttcf' header)");
    const std::uint32_t faceCount = file.u32(8);
    std::vector<Face> faces;
    for (std::uint32_t i = 0; i < faceCount; ++i)
        faces.push_back(readFace(file, file.u32(12 + std::size_t(i) * 4)));

    Bytes copy = source;
    std::map<std::uint32_t, std::pair<std::uint32_t, Bytes>> newCmapOf;   // by old offset
    std::vector<std::uint32_t> keptDirectories;
    for (const std::string& family : families) {
        const Face* chosen = nullptr;
        for (const Face& face : faces)
            if (face.name && face.cmap && familyName(file, *face.name) == family)
                chosen = &face;
        if (!chosen)
            throw std::runtime_error("no face of the family \"" + family + "\" in the collection");
        auto found = newCmapOf.find(chosen->cmap->offset);
        if (found == newCmapOf.end()) {
            while (copy.size() % 4 != 0)
                copy.push_back(0);
            Bytes cmap = filterCmap(file, *chosen->cmap);
            const auto offset = std::uint32_t(copy.size());
            copy.insert(copy.end(), cmap.begin(), cmap.end());
            found = newCmapOf.emplace(chosen->cmap->offset, std::make_pair(offset, std::move(cmap))).first;
        }
        const auto& [offset, cmap] = found->second;
        set32(copy, chosen->cmap->recordAt + 4, tableChecksum(cmap));
        set32(copy, chosen->cmap->recordAt + 8, offset);
        set32(copy, chosen->cmap->recordAt + 12, std::uint32_t(cmap.size()));
        keptDirectories.push_back(chosen->directoryOffset);
    }
    while (copy.size() % 4 != 0)
        copy.push_back(0);

    // A version 1 header lists the kept faces; the digital signature of a version 2 header
    // would no longer hold.
    set32(copy, 4, 0x00010000);
    set32(copy, 8, std::uint32_t(keptDirectories.size()));
    for (std::size_t i = 0; i < keptDirectories.size(); ++i)
        set32(copy, 12 + i * 4, keptDirectories[i]);
    return copy;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fputs("usage: tessarin-cjk-fonts <source.ttc> <copy.ttc> <family>...\n", stderr);
        return 2;
    }
    try {
        const Bytes source = readFile(argv[1]);
        writeFile(argv[2], copyWithoutRadicals(source, std::vector<std::string>(argv + 3, argv + argc)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessarin-cjk-fonts: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
