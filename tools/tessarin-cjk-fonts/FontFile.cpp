/*
 * Implements the bounded big-endian Reader, the word writers and checksum used to build new
 * tables, and the walk from a collection header to each face's table records and names. Every read
 * goes through check or part, so an offset or length taken from the font that points outside the
 * current bounds throws instead of reading another table's bytes. Offsets stay absolute in the
 * file, so a part accepts the same offsets as its parent.
 */
#include "FontFile.h"

#include <stdexcept>

namespace tessarin::cjkfonts {

Reader Reader::part(std::size_t at, std::size_t length, const char* what) const
{
    // Comparing length with m_end - at, once at <= m_end holds, keeps at + length from overflowing
    // size_t.
    if (at < m_begin || at > m_end || length > m_end - at)
        throw std::runtime_error(std::string(what) + " runs outside its table or the file");
    return Reader(m_bytes, at, at + length);
}

std::uint16_t Reader::u16(std::size_t at) const
{
    check(at, 2);
    // The bytes 0x12 0x34 give 0x1234.
    return std::uint16_t(m_bytes[at] << 8 | m_bytes[at + 1]);
}

std::uint32_t Reader::u32(std::size_t at) const
{
    check(at, 4);
    return std::uint32_t(m_bytes[at]) << 24 | std::uint32_t(m_bytes[at + 1]) << 16 | std::uint32_t(m_bytes[at + 2]) << 8
        | std::uint32_t(m_bytes[at + 3]);
}

Bytes Reader::slice(std::size_t at, std::size_t length) const
{
    check(at, length);
    return Bytes(m_bytes.begin() + std::ptrdiff_t(at), m_bytes.begin() + std::ptrdiff_t(at + length));
}

void Reader::check(std::size_t at, std::size_t length) const
{
    if (at < m_begin || at > m_end || length > m_end - at)
        throw std::runtime_error(m_begin == 0 && m_end == m_bytes.size() ? "the font file ends inside a table"
                                                                           : "a table runs past its end");
}

void put16(Bytes& out, std::uint32_t value)
{
    // Only the low 16 bits are written, high byte first, which is why put32 splits its value in
    // two.
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

void set16(Bytes& out, std::size_t at, std::uint32_t value)
{
    // at() throws rather than growing the buffer, so set16 and set32 only overwrite bytes already
    // written.
    out.at(at) = std::uint8_t(value >> 8);
    out.at(at + 1) = std::uint8_t(value);
}

void set32(Bytes& out, std::size_t at, std::uint32_t value)
{
    set16(out, at, value >> 16);
    set16(out, at + 2, value & 0xFFFF);
}

std::uint32_t tableChecksum(const Bytes& table)
{
    std::uint32_t sum = 0;
    // Sums big-endian 32-bit words modulo 2^32, padding the last word with zeros: the five bytes
    // 00 00 00 01 02 sum to 0x00000001 + 0x02000000.
    for (std::size_t i = 0; i < table.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < table.size() ? table[i + k] : 0);
        sum += word;
    }
    return sum;
}

namespace {

Face readFace(const Reader& file, std::uint32_t directoryOffset)
{
    Face face{directoryOffset, {}, {}, 0};
    const std::uint16_t tables = file.u16(directoryOffset + 4);
    for (std::uint16_t i = 0; i < tables; ++i) {
        // A face's table records follow its 12-byte header, 16 bytes each: tag, checksum, offset
        // and length.
        const std::size_t at = directoryOffset + 12 + std::size_t(i) * 16;
        const TableRecord record{at, file.u32(at + 8), file.u32(at + 12)};
        // Every table is bounds-checked, including those the copy never reads.
        file.check(record.offset, record.length);
        const std::uint32_t name = file.u32(at);
        if (name == tag("cmap"))
            face.cmap = record;
        else if (name == tag("name"))
            face.name = record;
        else if (name == tag("maxp"))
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
        // U+9AD8 becomes E9 AB 98.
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

} // namespace

std::vector<Face> readFaces(const Reader& file)
{
    if (file.u32(0) != tag("ttcf"))
        throw std::runtime_error("not a font collection (no 'ttcf' header)");
    // The face count is at offset 8, followed by one 32-bit directory offset per face.
    const std::uint32_t faceCount = file.u32(8);
    file.check(12, std::size_t(faceCount) * 4);
    std::vector<Face> faces;
    for (std::uint32_t i = 0; i < faceCount; ++i)
        faces.push_back(readFace(file, file.u32(12 + std::size_t(i) * 4)));
    return faces;
}

std::string nameText(const Reader& file, const TableRecord& name, std::uint16_t nameId)
{
    const Reader table = file.part(name.offset, name.length, "the 'name' table");
    const std::size_t start = name.offset;
    const std::uint16_t count = table.u16(start + 2);
    // The string storage offset is relative to the start of the table.
    const std::size_t strings = start + table.u16(start + 4);
    std::optional<std::size_t> chosen;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = start + 6 + std::size_t(i) * 12;
        if (table.u16(at) != 3 || table.u16(at + 2) != 1 || table.u16(at + 6) != nameId)
            continue;
        // The first matching record is kept unless a later one has language 0x0409.
        if (!chosen || table.u16(at + 4) == 0x0409)
            chosen = at;
    }
    if (!chosen)
        return {};
    const std::uint16_t length = table.u16(*chosen + 8);
    const std::size_t first = strings + table.u16(*chosen + 10);
    const Reader text = table.part(first, length, "a name");
    std::string utf8;
    // A trailing odd byte is ignored.
    for (std::size_t k = 0; k + 1 < length; k += 2) {
        std::uint32_t unit = text.u16(first + k);
        // A high surrogate followed by a low one forms one code point: D840 DC00 gives 0x10000 +
        // (0x40 << 10) = U+20000.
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

} // namespace tessarin::cjkfonts
