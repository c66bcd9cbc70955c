// The copies of the Noto Sans CJK collections that the build writes (tools/tessarin-cjk-fonts),
// read back with the test's own reader and held against their sources. Qt's PDF writer names
// each glyph after the lowest code point below U+10000 that maps to it, and a PDF's text is
// those names: so every face maps what its source maps except the radicals and the lookalikes
// that share a glyph with the character text writes, every character of the program's texts
// names its own glyph, everything else is the source's, the licence and the copyright notice
// lie beside them, and a source the tool cannot read through leaves no copy.
#include "FontCollectionReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tessarin::testing {
namespace {

const std::vector<std::string> kFamilies{"Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans CJK JP"};
const std::vector<std::string> kCollections{"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"};

bool isRadical(std::uint32_t c)
{
    return c >= 0x2E80 && c <= 0x2FDF;
}

std::string sourcePath(const std::string& file)
{
    return std::string(TESSARIN_CJK_FONT_SOURCES) + "/" + file;
}

std::string copyPath(const std::string& file)
{
    return std::string(TESSARIN_FONTS_DIR) + "/" + file;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The code points of UTF-8 text, which the program's sources are.
std::vector<std::uint32_t> utf8CodePoints(const std::string& text)
{
    std::vector<std::uint32_t> codePoints;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = std::uint8_t(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            c = c << 6 | (std::uint8_t(text[i + k]) & 0x3F);
        codePoints.push_back(c);
        i += std::size_t(length);
    }
    return codePoints;
}

const FontFace* faceOfFamily(const FontCollection& collection, const std::string& family)
{
    for (const FontFace& face : collection.faces())
        if (collection.name(face, 1) == family)
            return &face;
    return nullptr;
}

bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hex(std::uint32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", c);
    return text;
}

// Empty when the maps are equal, else the first few code points where they differ.
std::string differences(const CodeMap& expected, const CodeMap& actual)
{
    std::string told;
    int count = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    while ((i < expected.size() || j < actual.size()) && count < 5) {
        if (j == actual.size() || (i < expected.size() && expected[i].first < actual[j].first)) {
            told += hex(expected[i].first) + " is missing; ";
            ++i;
        } else if (i == expected.size() || actual[j].first < expected[i].first) {
            told += hex(actual[j].first) + " is mapped, but should not be; ";
            ++j;
        } else {
            if (expected[i].second != actual[j].second)
                told += hex(expected[i].first) + " maps to glyph " + std::to_string(actual[j].second) + ", not "
                    + std::to_string(expected[i].second) + "; ";
            else
                --count;
            ++i;
            ++j;
        }
        ++count;
    }
    return told;
}

CodeMap decode(const CharacterMap& map)
{
    return map.format == 4 ? decodeFormat4(map.bytes) : decodeFormat12(map.bytes);
}

CodeMap fullMap(const FontCollection& collection, const FontFace& face)
{
    for (const CharacterMap& map : collection.characterMaps(face))
        if (map.format == 12)
            return decodeFormat12(map.bytes);
    ADD_FAILURE() << "no format 12 map";
    return {};
}

// What a PDF Qt writes reads each glyph back as: the lowest code point below U+10000 that
// maps to it.
std::map<std::uint32_t, std::uint32_t> glyphNames(const CodeMap& map)
{
    std::map<std::uint32_t, std::uint32_t> names;
    for (const auto& [c, glyph] : map)
        if (c < 0x10000)
            names.emplace(glyph, c);   // the map is in code point order
    return names;
}

// A copy's map is its source's less some code points: the radicals, and lookalikes whose glyph
// another code point still reaches. Empty when so, else the first few that break it.
std::string leftOutOtherwise(const CodeMap& source, const CodeMap& copy)
{
    const std::map<std::uint32_t, std::uint32_t> kept(copy.begin(), copy.end());
    std::set<std::uint32_t> reached;
    for (const auto& [c, glyph] : copy)
        reached.insert(glyph);
    std::string told;
    int count = 0;
    for (const auto& [c, glyph] : source) {
        const auto it = kept.find(c);
        std::string fault;
        if (it != kept.end() && it->second != glyph)
            fault = hex(c) + " maps to glyph " + std::to_string(it->second) + ", not " + std::to_string(glyph);
        else if (it != kept.end() && isRadical(c))
            fault = hex(c) + ", a radical, is mapped";
        else if (it == kept.end() && !isRadical(c) && !reached.count(glyph))
            fault = hex(c) + " is left out, and nothing else reaches its glyph";
        if (!fault.empty() && count++ < 5)
            told += fault + "; ";
    }
    if (copy.size() > source.size())
        told += "the copy maps more than its source; ";
    return told;
}

const FontFace& copiedFace(const FontCollection& copy, std::size_t f)
{
    const FontFace& face = copy.faces().at(f);
    EXPECT_EQ(copy.name(face, 1), kFamilies[f]);
    return face;
}

TEST(CjkFontCopyTest, EveryFaceMapsWhatItsSourceMapsButTheRadicalsAndLookalikesAndKeepsTheRest)
{
    for (const std::string& file : kCollections) {
        SCOPED_TRACE(file);
        const FontCollection source = FontCollection::read(sourcePath(file));
        const FontCollection copy = FontCollection::read(copyPath(file));
        ASSERT_EQ(copy.faces().size(), kFamilies.size());
        for (std::size_t f = 0; f < kFamilies.size(); ++f) {
            SCOPED_TRACE(kFamilies[f]);
            const FontFace& face = copiedFace(copy, f);
            const FontFace* original = faceOfFamily(source, kFamilies[f]);
            ASSERT_NE(original, nullptr);

            const std::vector<CharacterMap> from = source.characterMaps(*original);
            const std::vector<CharacterMap> to = copy.characterMaps(face);
            ASSERT_EQ(to.size(), from.size());
            int unicodeMaps = 0;
            int variationMaps = 0;
            for (std::size_t m = 0; m < from.size(); ++m) {
                EXPECT_EQ(to[m].platform, from[m].platform);
                EXPECT_EQ(to[m].encoding, from[m].encoding);
                ASSERT_EQ(to[m].format, from[m].format);
                if (from[m].format == 4 || from[m].format == 12) {
                    ++unicodeMaps;
                    const CodeMap sourceMap = decode(from[m]);
                    // Without radicals in the source, the test would show nothing.
                    ASSERT_TRUE(std::any_of(sourceMap.begin(), sourceMap.end(), [](const auto& e) { return isRadical(e.first); }));
                    const std::string told = leftOutOtherwise(sourceMap, decode(to[m]));
                    EXPECT_TRUE(told.empty()) << "format " << from[m].format << ": " << told;
                } else {
                    variationMaps += from[m].format == 14;
                    EXPECT_TRUE(sameBytes(to[m].bytes, from[m].bytes)) << "format " << from[m].format;
                }
            }
            EXPECT_EQ(unicodeMaps, 4);   // formats 4 and 12, each for Unicode and for Windows
            EXPECT_EQ(variationMaps, 1);
            // The copy's Unicode maps agree: format 4 holds what format 12 holds below U+10000.
            CodeMap basicPlane;
            CodeMap allPlanes;
            for (const CharacterMap& map : to)
                (map.format == 4 ? basicPlane : allPlanes) = map.format == 4 || map.format == 12 ? decode(map) : CodeMap{};
            std::erase_if(allPlanes, [](const auto& entry) { return entry.first >= 0x10000; });
            EXPECT_EQ(differences(allPlanes, basicPlane), "");

            // Every other table is the source's, byte for byte; the new 'cmap' is summed right.
            ASSERT_EQ(face.tables.size(), original->tables.size());
            for (std::size_t t = 0; t < face.tables.size(); ++t) {
                const FontTable& mine = face.tables[t];
                const FontTable& theirs = original->tables[t];
                ASSERT_EQ(mine.tag, theirs.tag);
                if (mine.tag == "cmap") {
                    EXPECT_EQ(mine.checksum, tableChecksum(copy.tableBytes(mine)));
                    continue;
                }
                EXPECT_EQ(mine.checksum, theirs.checksum) << mine.tag;
                EXPECT_TRUE(sameBytes(copy.tableBytes(mine), source.tableBytes(theirs))) << mine.tag;
            }
        }
    }
}

// Every character of the program's string tables and guides, in the cut its language draws
// with, reads back as itself: the text writes "–", "・" and "～", and the installed faces read
// back "‒", "‧" and "〜" for them.
TEST(CjkFontCopyTest, EveryCharacterOfTheProgramsTextsNamesItsOwnGlyph)
{
    const std::vector<std::pair<std::string, std::size_t>> languages{
        {"Base", 0}, {"ko", 0}, {"en", 0}, {"de", 0}, {"zh-Hans", 1}, {"ja", 2}};
    for (const std::string& file : kCollections) {
        const FontCollection copy = FontCollection::read(copyPath(file));
        for (const auto& [language, f] : languages) {
            SCOPED_TRACE(file + " " + language + " in " + kFamilies[f]);
            std::string text = readText(std::string(TESSARIN_RESOURCES) + "/" + language + ".lproj/Localizable.json");
            ASSERT_FALSE(text.empty());
            if (language != "Base")
                for (const char* guide : {"reading_guide", "op_manual"})
                    text += readText(std::string(TESSARIN_RESOURCES) + "/guides/" + language + "/" + guide + ".md");
            const CodeMap map = fullMap(copy, copiedFace(copy, f));
            const std::map<std::uint32_t, std::uint32_t> glyphOf(map.begin(), map.end());
            const std::map<std::uint32_t, std::uint32_t> names = glyphNames(map);
            std::set<std::uint32_t> misread;
            for (const std::uint32_t c : utf8CodePoints(text)) {
                const auto glyph = glyphOf.find(c);
                if (glyph != glyphOf.end() && c < 0x10000 && names.at(glyph->second) != c)
                    misread.insert(c);
            }
            std::string told;
            for (const std::uint32_t c : misread)
                told += hex(c) + " reads back as " + hex(names.at(glyphOf.at(c))) + "; ";
            EXPECT_TRUE(misread.empty()) << told;
        }
    }
}

TEST(CjkFontCopyTest, TheLicenceAndTheCopyrightNoticeLieBesideTheCopies)
{
    const std::string licence = readText(copyPath("LICENSE.txt"));
    const std::string ofl = readText(TESSARIN_FONT_LICENCE_TEXT);
    ASSERT_NE(ofl.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
    EXPECT_NE(licence.find(ofl), std::string::npos) << "the SIL Open Font License is not in " << copyPath("LICENSE.txt");
    EXPECT_NE(licence.find("character maps"), std::string::npos);
    EXPECT_NE(licence.find("U+2E80-U+2FDF"), std::string::npos);
    for (const std::string& file : kCollections) {
        SCOPED_TRACE(file);
        EXPECT_NE(licence.find(file), std::string::npos);
        const FontCollection copy = FontCollection::read(copyPath(file));
        for (const FontFace& face : copy.faces()) {
            const std::string notice = copy.name(face, 0);
            ASSERT_FALSE(notice.empty());
            EXPECT_NE(licence.find(notice), std::string::npos) << notice;
            // The original's licence reserves the font name "Source" (OFL condition 3): the
            // names shown to users (family, full, PostScript, typographic) must not take it.
            for (const std::uint16_t nameId : {1, 4, 6, 16, 17})
                EXPECT_EQ(copy.name(face, nameId).find("Source"), std::string::npos) << copy.name(face, nameId);
        }
    }
}

// The tool run on a source: its exit status (or minus the signal that ended it) and stderr.
struct ToolRun {
    int status = 0;
    std::string errors;
};

ToolRun runTool(const std::vector<std::string>& arguments, const std::filesystem::path& errorsFile)
{
    std::vector<std::string> words{TESSARIN_CJK_FONTS_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return {-1, {}};
    }
    // The tool takes about a second on a whole collection under the sanitizers; the bound
    // only keeps one that loops on a garbled table from stalling the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the tool did not finish";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), readText(errorsFile)};
}

std::vector<std::uint8_t> bigEndian(std::uint32_t value, int size)
{
    std::vector<std::uint8_t> bytes;
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(value >> shift));
    return bytes;
}

// Writes `bytes` over the file's bytes at `at`.
void patch(const std::filesystem::path& file, std::size_t at, const std::vector<std::uint8_t>& bytes)
{
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(std::streamoff(at));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.flush());
}

std::uint32_t get32(const FontBytes& bytes, std::size_t at)
{
    return std::uint32_t(bytes.at(at)) << 24 | std::uint32_t(bytes.at(at + 1)) << 16
        | std::uint32_t(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
}

class CjkFontToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessarin-cjk-fonts-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(CjkFontToolTest, ASourceItCannotReadThroughLeavesNoCopy)
{
    const FontCollection source = FontCollection::read(sourcePath(kCollections.front()));
    // Where the garbles go: the Korean face's tables and maps, which the tool reads first.
    const FontFace& face = *faceOfFamily(source, kFamilies.front());
    const auto cmapAt = std::find_if(face.tables.begin(), face.tables.end(), [](const FontTable& t) { return t.tag == "cmap"; });
    ASSERT_NE(cmapAt, face.tables.end());
    const FontTable cmap = *cmapAt;
    const std::size_t cmapRecord = face.directoryOffset + 12 + std::size_t(cmapAt - face.tables.begin()) * 16;
    const FontTable name = *source.table(face, "name");
    const auto subtableAt = [&](std::uint16_t format) {
        for (const CharacterMap& map : source.characterMaps(face))
            if (map.format == format)
                return std::size_t(map.bytes.data() - source.bytes().data());
        ADD_FAILURE() << "no format " << format << " map";
        return std::size_t(0);
    };
    const std::size_t format4 = subtableAt(4);
    const std::size_t format12 = subtableAt(12);
    std::size_t tablesEnd = 0;
    for (const FontFace& each : source.faces())
        for (const FontTable& table : each.tables)
            tablesEnd = std::max<std::size_t>(tablesEnd, table.offset + table.length);

    // Each applied to a copy of the source file.
    using Path = std::filesystem::path;
    struct Garble {
        const char* what;
        std::function<void(const Path&)> apply;
    };
    const std::vector<Garble> garbles{
        {"the source as it is", [](const Path&) {}},
        {"an empty file", [](const Path& p) { std::filesystem::resize_file(p, 0); }},
        {"cut to 1 MB", [](const Path& p) { std::filesystem::resize_file(p, 1 << 20); }},
        {"cut inside its last table", [&](const Path& p) { std::filesystem::resize_file(p, tablesEnd - 1000); }},
        {"no collection header", [](const Path& p) { patch(p, 0, {'O', 'T', 'T', 'O'}); }},
        {"a face count past its header", [](const Path& p) { patch(p, 8, bigEndian(0x40000000, 4)); }},
        {"a 'cmap' that starts past the end",
         [&](const Path& p) { patch(p, cmapRecord + 8, bigEndian(std::uint32_t(source.bytes().size() - 16), 4)); }},
        {"a character map outside its 'cmap' table",
         [&](const Path& p) { patch(p, cmap.offset + 8, bigEndian(cmap.length + 64, 4)); }},
        {"a format 4 map with more segments than it holds", [&](const Path& p) { patch(p, format4 + 6, bigEndian(0xFFFE, 2)); }},
        {"a format 12 map with more groups than it holds",
         [&](const Path& p) { patch(p, format12 + 12, bigEndian(get32(source.bytes(), format12 + 12) + 100, 4)); }},
        {"a format 12 group of glyphs the face does not have",
         [&](const Path& p) { patch(p, format12 + 24, bigEndian(0xFFFFFF, 4)); }},
        {"no family names", [&](const Path& p) { patch(p, name.offset + 2, bigEndian(0, 2)); }},
    };
    const Path input = folder / "source.ttc";
    const Path copy = folder / "copy.ttc";
    const Path partial = folder / "copy.ttc.partial";
    for (const Garble& garble : garbles) {
        SCOPED_TRACE(garble.what);
        std::filesystem::copy_file(sourcePath(kCollections.front()), input, std::filesystem::copy_options::overwrite_existing);
        garble.apply(input);
        std::ofstream(copy) << "a copy of an earlier source\n";

        std::vector<std::string> arguments{input.string(), copy.string()};
        arguments.insert(arguments.end(), kFamilies.begin(), kFamilies.end());
        const ToolRun run = runTool(arguments, folder / "errors.txt");
        if (garble.what == garbles.front().what) {
            EXPECT_EQ(run.status, 0) << run.errors;
            EXPECT_TRUE(std::filesystem::exists(copy));
        } else {
            EXPECT_EQ(run.status, 1) << run.errors;
            EXPECT_EQ(run.errors.rfind("tessarin-cjk-fonts: " + input.string() + ": ", 0), 0u) << run.errors;
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;   // no sanitizer report
            EXPECT_FALSE(std::filesystem::exists(copy));
        }
        EXPECT_FALSE(std::filesystem::exists(partial));
    }
}

} // namespace
} // namespace tessarin::testing
