#pragma once
// A reader of OpenType font collections (.ttc) for the tests of the font copies, written apart
// from the tool that makes them (tools/tessarin-cjk-fonts), so that the two do not share a
// mistake: the faces' tables, their names, and their Unicode character maps decoded into
// code point to glyph lists. Every read is checked against the bytes read; a file that runs
// short throws std::runtime_error.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tessarin::testing {

using FontBytes = std::vector<std::uint8_t>;

// Code point to glyph, in code point order; unmapped code points (glyph 0) are left out.
using CodeMap = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

struct FontTable {
    std::string tag;
    std::uint32_t checksum = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct FontFace {
    std::uint32_t directoryOffset = 0;
    std::vector<FontTable> tables;
};

// One encoding record of a 'cmap' table and the subtable it names.
struct CharacterMap {
    std::uint16_t platform = 0;
    std::uint16_t encoding = 0;
    std::uint16_t format = 0;
    std::span<const std::uint8_t> bytes;
};

class FontCollection {
public:
    explicit FontCollection(FontBytes bytes);
    static FontCollection read(const std::string& path);

    const FontBytes& bytes() const { return m_bytes; }
    const std::vector<FontFace>& faces() const { return m_faces; }

    std::optional<FontTable> table(const FontFace& face, const std::string& tag) const;
    std::span<const std::uint8_t> tableBytes(const FontTable& table) const;
    // Name `nameId` of the Windows Unicode records (US English first), as UTF-8.
    std::string name(const FontFace& face, std::uint16_t nameId) const;
    std::vector<CharacterMap> characterMaps(const FontFace& face) const;

private:
    FontBytes m_bytes;
    std::vector<FontFace> m_faces;
};

CodeMap decodeFormat4(std::span<const std::uint8_t> subtable);
CodeMap decodeFormat12(std::span<const std::uint8_t> subtable);

// The OpenType table checksum: the sum of the table's big-endian 32-bit words, zero-padded.
std::uint32_t tableChecksum(std::span<const std::uint8_t> table);

} // namespace tessarin::testing
