// Writes a copy of a Noto Sans CJK collection whose character maps leave out the CJK
// radicals (U+2E80–U+2EFF) and the Kangxi radicals (U+2F00–U+2FDF):
//   tessarin-cjk-fonts <source.ttc> <copy.ttc> <family>...
// The copy holds the faces of the named families, in that order; it fails when one is missing.
// A source it cannot read through (cut short, or a table that points outside itself or at
// glyphs the face does not have) ends with status 1 and leaves no copy, not even an earlier
// one, so that a build never goes on with a copy of another source.
//   tessarin-cjk-fonts --notice <collection.ttc>
// prints the copyright notices of the collection's faces (name ID 0), each once, for the
// licence file that goes beside the copies.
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
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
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

// Big-endian reads at offsets in the file that refuse to run past the end of the part read:
// the whole file, or a table or subtable of it (`part`), so that a garbled length or offset
// is an error and never a read of a neighbour's bytes.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : m_bytes(bytes), m_end(bytes.size()) {}

    Reader part(std::size_t at, std::size_t length, const char* what) const
    {
        if (at < m_begin || at > m_end || length > m_end - at)
            throw std::runtime_error(std::string(what) + " runs outside its table or the file");
        return Reader(m_bytes, at, at + length);
    }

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
        if (at < m_begin || at > m_end || length > m_end - at)
            throw std::runtime_error(m_begin == 0 && m_end == m_bytes.size() ? "the font file ends inside a table"
                                                                               : "a table runs past its end");
    }

private:
    Reader(const Bytes& bytes, std::size_t begin, std::size_t end) : m_bytes(bytes), m_begin(begin), m_end(end) {}

    const Bytes& m_bytes;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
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
    std::uint32_t glyphCount = 0;   // from 'maxp'; a map that names a glyph past it is garbled
};

Face readFace(const Reader& file, std::uint32_t directoryOffset)
{
    Face face{directoryOffset, {}, {}, 0};
    const std::uint16_t tables = file.u16(directoryOffset + 4);
    for (std::uint16_t i = 0; i < tables; ++i) {
        const std::size_t at = directoryOffset + 12 + std::size_t(i) * 16;
        const TableRecord record{at, file.u32(at + 8), file.u32(at + 12)};
        file.check(record.offset, record.length);
        if (file.u32(at) == tag("cmap"))
            face.cmap = record;
        else if (file.u32(at) == tag("name"))
            face.name = record;
        else if (file.u32(at) == tag("maxp"))
            face.glyphCount = file.part(record.offset, record.length, "the 'maxp' table").u16(record.offset + 4);
    }
    return face;
}

void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | c >> 6));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | c >> 12));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | c >> 18));
        out.push_back(char(0x80 | (c >> 12 & 0x3F)));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// The text of name `nameId` in its Windows Unicode record (US English where there are
// several), as UTF-8; empty when there is none.
std::string nameText(const Reader& file, const TableRecord& name, std::uint16_t nameId)
{
    const Reader table = file.part(name.offset, name.length, "the 'name' table");
    const std::size_t start = name.offset;
    const std::uint16_t count = table.u16(start + 2);
    const std::size_t strings = start + table.u16(start + 4);
    std::optional<std::size_t> chosen;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = start + 6 + std::size_t(i) * 12;
        if (table.u16(at) != 3 || table.u16(at + 2) != 1 || table.u16(at + 6) != nameId)
            continue;
        if (!chosen || table.u16(at + 4) == 0x0409)
            chosen = at;
    }
    if (!chosen)
        return {};
    const std::uint16_t length = table.u16(*chosen + 8);
    const std::size_t first = strings + table.u16(*chosen + 10);
    const Reader text = table.part(first, length, "a name");
    std::string utf8;
    for (std::size_t k = 0; k + 1 < length; k += 2) {
        std::uint32_t unit = text.u16(first + k);
        if (unit >= 0xD800 && unit < 0xDC00 && k + 3 < length) {
            const std::uint32_t low = text.u16(first + k + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                k += 2;
            }
        }
        appendUtf8(utf8, unit);
    }
    return utf8;
}

void checkGlyph(std::uint64_t glyph, std::uint32_t glyphCount)
{
    if (glyph >= glyphCount)
        throw std::runtime_error("a character map names a glyph the face does not have");
}

// Format 4 (the Basic Multilingual Plane): each segment keeps its kind, cut around the range
// left out, so the map grows by one segment at most and stays within the format's 64 KB.
struct Segment {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::int32_t delta = 0;
    std::vector<std::uint16_t> glyphs;   // empty for a segment that maps by delta alone
};

// `map` is the subtable's own part of the file, from `at`.
Bytes filterFormat4(const Reader& map, std::size_t at, std::uint32_t glyphCount)
{
    const std::size_t segments = map.u16(at + 6) / 2;
    const std::size_t ends = at + 14;
    const std::size_t starts = ends + segments * 2 + 2;
    const std::size_t deltas = starts + segments * 2;
    const std::size_t rangeOffsets = deltas + segments * 2;
    map.check(at, 16 + segments * 8);

    std::vector<Segment> kept;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint32_t start = map.u16(starts + s * 2);
        const std::uint32_t end = map.u16(ends + s * 2);
        const std::int32_t delta = std::int16_t(map.u16(deltas + s * 2));
        const std::uint16_t rangeOffset = map.u16(rangeOffsets + s * 2);
        if (end < start)
            continue;
        std::vector<std::uint16_t> glyphs;
        if (rangeOffset != 0) {
            const std::size_t first = rangeOffsets + s * 2 + rangeOffset;
            for (std::uint32_t c = start; c <= end; ++c) {
                const std::uint16_t glyph = map.u16(first + (c - start) * 2);
                glyphs.push_back(glyph == 0 ? 0 : std::uint16_t(glyph + delta));
                checkGlyph(glyphs.back(), glyphCount);
            }
        } else {
            // U+FFFF, the map's closing segment, maps to glyph 0 by convention.
            for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c)
                checkGlyph(std::uint16_t(c + std::uint32_t(delta)), glyphCount);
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

// Format 12 (all planes): sequential groups, each cut around the range left out.
Bytes filterFormat12(const Reader& map, std::size_t at, std::uint32_t glyphCount)
{
    struct Group {
        std::uint32_t start, end, glyph;
    };
    std::vector<Group> kept;
    const std::uint32_t groups = map.u32(at + 12);
    map.check(at + 16, std::size_t(groups) * 12);
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::size_t group = at + 16 + std::size_t(g) * 12;
        const Group old{map.u32(group), map.u32(group + 4), map.u32(group + 8)};
        if (old.end < old.start || old.end > 0x10FFFF)
            throw std::runtime_error("a format 12 group runs backwards or past U+10FFFF");
        checkGlyph(std::uint64_t(old.glyph) + (old.end - old.start), glyphCount);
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
    put32(out, map.u32(at + 8));   // language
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
Bytes filterCmap(const Reader& file, const TableRecord& cmap, std::uint32_t glyphCount)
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
            const std::uint16_t format = table.u16(at);
            std::size_t length = 0;
            if (format == 8 || format == 10 || format == 12 || format == 13)
                length = table.u32(at + 4);
            else if (format == 14)
                length = table.u32(at + 2);
            else
                length = table.u16(at + 2);
            const Reader map = table.part(at, length, "a character map");
            Bytes subtable;
            if (format == 4)
                subtable = filterFormat4(map, at, glyphCount);
            else if (format == 12)
                subtable = filterFormat12(map, at, glyphCount);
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

Bytes readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size < 0)
        throw std::runtime_error(std::string("cannot read ") + path);
    Bytes bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        throw std::runtime_error(std::string("cannot read ") + path);
    return bytes;
}

std::string partialPath(const char* path)
{
    return std::string(path) + ".partial";
}

void writeFile(const char* path, const Bytes& bytes)
{
    const std::string partial = partialPath(path);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush())
            throw std::runtime_error(std::string("cannot write ") + partial);
    }
    if (std::rename(partial.c_str(), path) != 0)
        throw std::runtime_error(std::string("cannot rename ") + partial + " to " + path);
}

std::vector<Face> readFaces(const Reader& file)
{
    if (file.u32(0) != tag("ttcf"))
        throw std::runtime_error("not a font collection (no 'ttcf' header)");
    const std::uint32_t faceCount = file.u32(8);
    file.check(12, std::size_t(faceCount) * 4);
    std::vector<Face> faces;
    for (std::uint32_t i = 0; i < faceCount; ++i)
        faces.push_back(readFace(file, file.u32(12 + std::size_t(i) * 4)));
    return faces;
}

// Each face's copyright notice, a line each, those alike once.
std::string notices(const Bytes& collection)
{
    const Reader file(collection);
    std::vector<std::string> seen;
    std::string lines;
    for (const Face& face : readFaces(file)) {
        const std::string notice = face.name ? nameText(file, *face.name, 0) : std::string();
        if (notice.empty())
            throw std::runtime_error("a face has no copyright notice (name ID 0)");
        if (std::find(seen.begin(), seen.end(), notice) != seen.end())
            continue;
        seen.push_back(notice);
        lines += notice + "\n";
    }
    return lines;
}

Bytes copyWithoutRadicals(const Bytes& source, const std::vector<std::string>& families)
{
    const Reader file(source);
    const std::vector<Face> faces = readFaces(file);

    Bytes copy = source;
    std::map<std::uint32_t, std::pair<std::uint32_t, Bytes>> newCmapOf;   // by old offset
    std::vector<std::uint32_t> keptDirectories;
    for (const std::string& family : families) {
        const Face* chosen = nullptr;
        for (const Face& face : faces)
            if (face.name && face.cmap && nameText(file, *face.name, 1) == family)
                chosen = &face;
        if (!chosen)
            throw std::runtime_error("no face of the family \"" + family + "\" in the collection");
        auto found = newCmapOf.find(chosen->cmap->offset);
        if (found == newCmapOf.end()) {
            while (copy.size() % 4 != 0)
                copy.push_back(0);
            Bytes cmap = filterCmap(file, *chosen->cmap, chosen->glyphCount);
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
    if (argc == 3 && std::string(argv[1]) == "--notice") {
        try {
            std::fputs(notices(readFile(argv[2])).c_str(), stdout);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "tessarin-cjk-fonts: %s: %s\n", argv[2], error.what());
            return 1;
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc < 4) {
        std::fputs("usage: tessarin-cjk-fonts <source.ttc> <copy.ttc> <family>...\n"
                   "       tessarin-cjk-fonts --notice <collection.ttc>\n",
                   stderr);
        return 2;
    }
    try {
        const Bytes source = readFile(argv[1]);
        writeFile(argv[2], copyWithoutRadicals(source, std::vector<std::string>(argv + 3, argv + argc)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessarin-cjk-fonts: %s: %s\n", argv[1], error.what());
        std::remove(partialPath(argv[2]).c_str());
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
