/*
 * Parses an OpenType font collection held in memory. The constructor checks the leading tag and
 * walks each face's table directory, recording each table's tag, checksum, offset and length and
 * checking that the table lies inside the bytes. table, tableBytes, name and characterMaps then
 * read from those records on demand. The spans they return point into the owned bytes, so those
 * spans must not outlive the collection. decodeFormat4 and decodeFormat12 turn a cmap subtable's
 * bytes into code-point-to-glyph pairs, and tableChecksum sums a table for comparison with its
 * recorded checksum.
 */
#include "FontCollectionReader.h"

#include <fstream>
#include <stdexcept>

namespace tessarin::testing {
namespace {

// Big-endian reads within `bytes`.
std::uint32_t be(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size)
{
    // Tests `at` first so that bytes.size() - at cannot wrap, then compares size with what is
    // left, never computing at + size; a 2-byte read at offset 9 of a 10-byte span throws.
    if (at > bytes.size() || size > bytes.size() - at)
        throw std::runtime_error("read past the end at " + std::to_string(at));
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(be(bytes, at, 2));
}

std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return be(bytes, at, 4);
}

std::span<const std::uint8_t> sub(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size)
{
    // Same overflow-free bounds test as be; a zero size at the very end is allowed and yields an
    // empty span.
    if (at > bytes.size() || size > bytes.size() - at)
        throw std::runtime_error("a part runs past the end at " + std::to_string(at));
    return bytes.subspan(at, size);
}

void appendUtf8(std::string& text, std::uint32_t c)
{
    // Encodes by range into one to four bytes; U+00E9, for instance, takes the two-byte branch and
    // becomes 0xC3 0xA9.
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    } else {
        text += char(0xF0 | (c >> 18));
        text += char(0x80 | ((c >> 12) & 0x3F));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
}

} // namespace

FontCollection::FontCollection(FontBytes bytes) : m_bytes(std::move(bytes))
{
    const std::span<const std::uint8_t> all(m_bytes);
    // An empty or short file already throws the read-past-the-end error here, before the tag
    // comparison.
    if (u32(all, 0) != 0x74746366)
        throw std::runtime_error("no 'ttcf' header");
    // The face count sits at offset 8, followed by one 32-bit directory offset per face from
    // offset 12.
    const std::uint32_t count = u32(all, 8);
    for (std::uint32_t i = 0; i < count; ++i) {
        FontFace face;
        face.directoryOffset = u32(all, 12 + std::size_t(i) * 4);
        // A directory keeps its table count at +4 and its 16-byte records from +12: tag, checksum,
        // offset and length, in the order FontTable declares them.
        const std::uint16_t tables = u16(all, face.directoryOffset + 4);
        for (std::uint16_t t = 0; t < tables; ++t) {
            const std::size_t record = face.directoryOffset + 12 + std::size_t(t) * 16;
            const auto tag = sub(all, record, 4);
            face.tables.push_back({std::string(tag.begin(), tag.end()), u32(all, record + 4), u32(all, record + 8),
                                   u32(all, record + 12)});
            // The span is discarded; the call only throws when a table's offset and length run
            // past the file, so later tableBytes calls on these stored records stay in bounds.
            sub(all, face.tables.back().offset, face.tables.back().length);
        }
        m_faces.push_back(std::move(face));
    }
}

FontCollection FontCollection::read(const std::string& path)
{
    // Opening at the end lets tellg give the file size, then the stream rewinds and reads
    // everything in one call.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    FontBytes bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return FontCollection(std::move(bytes));
}

std::optional<FontTable> FontCollection::table(const FontFace& face, const std::string& tag) const
{
    // Returns a copy of the first table with a matching tag, or nullopt when the face has none.
    for (const FontTable& table : face.tables)
        if (table.tag == tag)
            return table;
    return std::nullopt;
}

std::span<const std::uint8_t> FontCollection::tableBytes(const FontTable& table) const
{
    return sub(m_bytes, table.offset, table.length);
}

std::string FontCollection::name(const FontFace& face, std::uint16_t nameId) const
{
    const std::optional<FontTable> record = table(face, "name");
    if (!record)
        return {};
    const auto names = tableBytes(*record);
    const std::uint16_t count = u16(names, 2);
    const std::size_t storage = u16(names, 4);
    std::optional<std::size_t> best;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + std::size_t(i) * 12;
        // Each 12-byte record holds platform, encoding, language, name ID, length and offset. Only
        // platform 3, encoding 1 records with the wanted ID qualify; the first one found is kept
        // unless a later one has language 0x0409, which replaces it.
        if (u16(names, at) == 3 && u16(names, at + 2) == 1 && u16(names, at + 6) == nameId
            && (!best || u16(names, at + 4) == 0x0409))
            best = at;
    }
    if (!best)
        return {};
    // The string's offset counts from the storage area, whose start was read from offset 4 of the
    // table.
    const auto utf16 = sub(names, storage + u16(names, *best + 10), u16(names, *best + 8));
    std::string text;
    // Walks whole UTF-16 units; an odd trailing byte is skipped.
    for (std::size_t k = 0; k + 1 < utf16.size(); k += 2) {
        std::uint32_t unit = u16(utf16, k);
        // A high surrogate followed by another unit is combined: 0xD83D 0xDE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. A high surrogate in the last unit is passed on
        // unchanged.
        if (unit >= 0xD800 && unit <= 0xDBFF && k + 3 < utf16.size()) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (u16(utf16, k + 2) - 0xDC00);
            k += 2;
        }
        appendUtf8(text, unit);
    }
    return text;
}

std::vector<CharacterMap> FontCollection::characterMaps(const FontFace& face) const
{
    const std::optional<FontTable> record = table(face, "cmap");
    if (!record)
        return {};
    const auto cmap = tableBytes(*record);
    std::vector<CharacterMap> maps;
    const std::uint16_t count = u16(cmap, 2);
    for (std::uint16_t i = 0; i < count; ++i) {
        // Encoding records are 8 bytes each from offset 4: platform, encoding and the subtable
        // offset. The format is left at 0 and filled in from the subtable itself.
        CharacterMap map{u16(cmap, 4 + i * 8), u16(cmap, 6 + i * 8), 0, {}};
        const std::size_t at = u32(cmap, 8 + i * 8);
        map.format = u16(cmap, at);
        // Where the length sits depends on the format. Formats 8, 10, 12 and 13 keep a 32-bit
        // length at +4, format 14 a 32-bit length at +2, and the rest a 16-bit length at +2.
        const bool longLength = map.format == 8 || map.format == 10 || map.format == 12 || map.format == 13;
        const std::size_t length = map.format == 14 ? u32(cmap, at + 2) : longLength ? u32(cmap, at + 4) : u16(cmap, at + 2);
        map.bytes = sub(cmap, at, length);
        maps.push_back(map);
    }
    return maps;
}

// The segments' glyphs come either from idDelta alone or from the glyph array that
// idRangeOffset points into, counted from the idRangeOffset word itself (OpenType 'cmap').
CodeMap decodeFormat4(std::span<const std::uint8_t> table)
{
    // Offset 6 holds twice the segment count. End codes start at 14, and a 2-byte pad separates
    // them from the start codes; deltas and range offsets follow, each array 2 * segments bytes
    // long.
    const std::size_t segments = u16(table, 6) / 2;
    const std::size_t endCodes = 14;
    const std::size_t startCodes = endCodes + 2 * segments + 2;
    const std::size_t idDeltas = startCodes + 2 * segments;
    const std::size_t idRangeOffsets = idDeltas + 2 * segments;
    CodeMap map;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint32_t start = u16(table, startCodes + 2 * s);
        const std::uint32_t end = u16(table, endCodes + 2 * s);
        const std::uint16_t delta = u16(table, idDeltas + 2 * s);
        const std::size_t rangeOffsetAt = idRangeOffsets + 2 * s;
        const std::uint16_t rangeOffset = u16(table, rangeOffsetAt);
        // Stops at 0xFFFF, so the closing 0xFFFF segment adds nothing; c is 32-bit, so c <= end
        // cannot wrap.
        for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
            std::uint32_t glyph = 0;
            if (rangeOffset == 0) {
                // Addition is modulo 65536: code 0x41 with delta 0xFFE3 gives glyph 0x24.
                glyph = (c + delta) & 0xFFFF;
            } else {
                // The byte offset is counted from this segment's own idRangeOffset word, not from
                // the table start.
                glyph = u16(table, rangeOffsetAt + rangeOffset + 2 * (c - start));
                // A zero from the glyph array stays unmapped; only nonzero glyphs receive the
                // delta.
                if (glyph != 0)
                    glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph != 0)
                map.emplace_back(c, glyph);
        }
    }
    return map;
}

CodeMap decodeFormat12(std::span<const std::uint8_t> table)
{
    // The group count sits at offset 12, and 12-byte groups of start code, end code and start
    // glyph follow from 16.
    const std::uint32_t groups = u32(table, 12);
    CodeMap map;
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::size_t at = 16 + std::size_t(g) * 12;
        const std::uint32_t start = u32(table, at);
        const std::uint32_t end = u32(table, at + 4);
        const std::uint32_t glyph = u32(table, at + 8);
        // Rejecting an end above 0x10FFFF also bounds the inner loop, so c <= end always
        // terminates.
        if (end < start || end > 0x10FFFF)
            throw std::runtime_error("a format 12 group runs backwards or past U+10FFFF");
        for (std::uint32_t c = start; c <= end; ++c)
            if (glyph + (c - start) != 0)
                map.emplace_back(c, glyph + (c - start));
    }
    return map;
}

std::uint32_t tableChecksum(std::span<const std::uint8_t> table)
{
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < table.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (at + k < table.size() ? table[at + k] : 0u);
        sum += word;
    }
    return sum;
}

} // namespace tessarin::testing
