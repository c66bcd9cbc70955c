// Writes a copy of a Noto Sans CJK collection for the program and its PDFs:
//   tessarin-cjk-fonts <source.ttc> <copy.ttc> <family>...
// The copy holds the faces of the named families, in that order; it fails when one is missing.
// A source it cannot read through (cut short, or a table that points outside itself or at
// glyphs the face does not have) ends with status 1 and leaves no copy, not even an earlier
// one, so that a build never goes on with a copy of another source.
//   tessarin-cjk-fonts --notice <collection.ttc>
// prints the copyright notices of the collection's faces (name ID 0), each once, for the
// licence file that goes beside the copies.
//
// Why: a PDF that Qt writes names each glyph after one character, and that is all its text
// reads back as. In the copies every glyph of the character map is named after the character
// text writes for it: their maps leave out the radicals and the lookalikes that share the
// ideographs' and the punctuation's glyphs (CharacterMaps.h). Outlines, metrics, names and the
// other tables stay as they are, so the printed look is the same.
//
// The copy is the source file with new character maps appended and a collection header that
// lists the kept faces; every other table is shared with the source bytes as they were.
#include "CharacterMaps.h"
#include "FontFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarin::cjkfonts {
namespace {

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

std::uint32_t append(Bytes& copy, const Bytes& table)
{
    while (copy.size() % 4 != 0)
        copy.push_back(0);
    const auto at = std::uint32_t(copy.size());
    copy.insert(copy.end(), table.begin(), table.end());
    return at;
}

Bytes copyForPdf(const Bytes& source, const std::vector<std::string>& families)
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
            const CodePoints leftOut = codePointsLeftOut(readUnicodeMap(file, *chosen->cmap, chosen->glyphCount));
            Bytes cmap = filterCmap(file, *chosen->cmap, leftOut);
            const std::uint32_t offset = append(copy, cmap);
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
} // namespace tessarin::cjkfonts

int main(int argc, char** argv)
{
    using namespace tessarin::cjkfonts;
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
        writeFile(argv[2], copyForPdf(source, std::vector<std::string>(argv + 3, argv + argc)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessarin-cjk-fonts: %s: %s\n", argv[1], error.what());
        std::remove(partialPath(argv[2]).c_str());
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
