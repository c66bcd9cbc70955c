#pragma once
// The faces' Unicode character maps ('cmap' formats 4 and 12): read, the code points the
// copies leave out, and the maps written again without them.
//
// Qt's PDF writer (6.4) names each embedded glyph by the lowest code point below U+10000 that
// maps to it, and that name is all a reader gets back. Where several characters share a glyph,
// all but one read back as another character. So the copies leave out
//   - the CJK and Kangxi radicals (U+2E80–U+2FDF), which these faces draw with the ideographs'
//     glyphs: "高" read back as "⾼";
//   - where a glyph is shared by a character that text writes for that shape and lookalikes
//     of it, the lookalikes: with the installed faces the Japanese cut names the glyph of "・"
//     (U+30FB) and "～" (U+FF5E) after U+2027 and U+301C, and every cut names "–" (U+2013)
//     after U+2012. A character left out is drawn by the next face that has it, in its own name.
// Characters that share a glyph but read back as what they are to a reader (a no-break space
// as a space, a non-breaking hyphen as a hyphen, a halfwidth Hangul letter as its letter) stay.
#include "FontFile.h"

#include <map>
#include <set>

namespace tessarin::cjkfonts {

// Code point to glyph; unmapped code points are absent.
using CodeMap = std::map<std::uint32_t, std::uint32_t>;
using CodePoints = std::set<std::uint32_t>;

// Every Unicode map of the face, merged; throws where a map names a glyph the face lacks.
CodeMap readUnicodeMap(const Reader& file, const TableRecord& cmap, std::uint32_t glyphCount);

CodePoints codePointsLeftOut(const CodeMap& map);

// A new 'cmap' table with the same encoding records; the Unicode maps (formats 4 and 12) lose
// `leftOut`, every other subtable (the variation sequences, the old Macintosh encodings, which
// hold no Unicode code points) is kept byte for byte.
Bytes filterCmap(const Reader& file, const TableRecord& cmap, const CodePoints& leftOut);

} // namespace tessarin::cjkfonts
