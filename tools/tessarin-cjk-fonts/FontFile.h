#pragma once
// The parts of an OpenType font collection (.ttc) the copies are made of: checked big-endian
// reads, the faces' table records, their names, and the words a new table is written with.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessarin::cjkfonts {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t tag(const char (&name)[5])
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

    Reader part(std::size_t at, std::size_t length, const char* what) const;
    std::uint16_t u16(std::size_t at) const;
    std::uint32_t u32(std::size_t at) const;
    Bytes slice(std::size_t at, std::size_t length) const;
    void check(std::size_t at, std::size_t length) const;

private:
    Reader(const Bytes& bytes, std::size_t begin, std::size_t end) : m_bytes(bytes), m_begin(begin), m_end(end) {}

    const Bytes& m_bytes;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

void put16(Bytes& out, std::uint32_t value);
void put32(Bytes& out, std::uint32_t value);
void set16(Bytes& out, std::size_t at, std::uint32_t value);
void set32(Bytes& out, std::size_t at, std::uint32_t value);
std::uint32_t tableChecksum(const Bytes& table);

struct TableRecord {
    std::size_t recordAt = 0;   // where the record stands in the file, to rewrite it
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct Face {
    std::uint32_t directoryOffset = 0;
    std::optional<TableRecord> cmap;
    std::optional<TableRecord> name;
    std::uint32_t glyphCount = 0;   // from 'maxp'; a table that names a glyph past it is garbled
};

std::vector<Face> readFaces(const Reader& file);

// The text of name `nameId` in its Windows Unicode record (US English where there are
// several), as UTF-8; empty when there is none.
std::string nameText(const Reader& file, const TableRecord& name, std::uint16_t nameId);

} // namespace tessarin::cjkfonts
