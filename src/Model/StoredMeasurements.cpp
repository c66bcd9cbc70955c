#include "StoredMeasurements.h"

#include "AtomicFile.h"
#include "SystemError.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

namespace tessarin {

namespace {

namespace fs = std::filesystem;

// The extensions of a recording's two files, which the listing looks for anywhere in a name.
constexpr std::string_view kExtensions[] = {"ptg", "int"};

// The length of the run of ASCII digits at `at`.
template <typename Char>
std::size_t digitsAt(std::basic_string_view<Char> name, std::size_t at)
{
    std::size_t end = at;
    while (end < name.size() && name[end] >= Char('0') && name[end] <= Char('9'))
        ++end;
    return end - at;
}

// A sample file's name read by its pieces.
struct SampleFileName {
    std::int64_t personNumber = 0;
    bool interval = false;   // "….int"; otherwise "….ptg"
    // Every number written as a save writes it, with no leading zero.
    bool asSaved = true;
};

// Read from the name's bytes as listed: a folder of years holds tens of thousands of names, and
// one that is not ASCII is no sample file's.
std::optional<SampleFileName> readSampleFileName(std::string_view name)
{
    // "a" count "b" person "c" yyyyMMdd "d" HHmm "e" index "f." extension, the letter before
    // each piece and its length (0: one digit or more).
    constexpr struct {
        char letter;
        std::size_t length;
    } kPieces[] = {{'a', 0}, {'b', 0}, {'c', 8}, {'d', 4}, {'e', 0}};
    SampleFileName read;
    std::size_t at = 0;
    std::string_view person;
    for (const auto& piece : kPieces) {
        if (at >= name.size() || name[at] != piece.letter)
            return std::nullopt;
        const std::size_t length = digitsAt(name, ++at);
        if (length == 0 || (piece.length != 0 && length != piece.length))
            return std::nullopt;
        if (piece.length == 0 && length > 1 && name[at] == '0')
            read.asSaved = false;
        if (piece.letter == 'b')
            person = name.substr(at, length);
        at += length;
    }
    const std::string_view extension = name.substr(at);
    if (extension != "f.ptg" && extension != "f.int")
        return std::nullopt;
    read.interval = extension == "f.int";
    const auto [stop, error] = std::from_chars(person.data(), person.data() + person.size(), read.personNumber);
    if (error != std::errc() || stop != person.data() + person.size() || read.personNumber < 1)
        return std::nullopt;
    return read;
}

// Every "b", digits, "c" in the name (personNumbersInName), read alike from the bytes a listing
// gives and a QString's letters: the marker is ASCII, and UTF-8 writes no other letter with an
// ASCII byte.
template <typename Char>
CarriedPersonNumbers readPersonNumbers(std::basic_string_view<Char> name)
{
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    CarriedPersonNumbers carried;
    for (std::size_t at = name.find(Char('b')); at != name.npos; at = name.find(Char('b'), at + 1)) {
        const std::size_t end = at + 1 + digitsAt(name, at + 1);
        if (end == at + 1 || end == name.size() || name[end] != Char('c') || name[at + 1] == Char('0'))
            continue;
        std::optional<std::int64_t> number = 0;
        for (std::size_t digit = at + 1; digit < end && number; ++digit) {
            const int value = name[digit] - Char('0');
            number = *number > (kLargest - value) / 10 ? std::nullopt : std::optional(*number * 10 + value);
        }
        carried.push_back(number);
        at = end;
    }
    return carried;
}

std::optional<SampleFileName> readSampleFileName(const QString& fileName)
{
    const QByteArray bytes = QFile::encodeName(fileName);
    return readSampleFileName(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

CarriedPersonNumbers personNumbersInName(QStringView fileName)
{
    return readPersonNumbers(std::u16string_view(fileName.utf16(), std::size_t(fileName.size())));
}

CarriedPersonNumbers personNumbersInName(std::string_view fileName)
{
    return readPersonNumbers(fileName);
}

bool nameCarriesPersonNumber(QStringView fileName, std::int64_t number)
{
    const CarriedPersonNumbers carried = personNumbersInName(fileName);
    return std::find(carried.begin(), carried.end(), number) != carried.end();
}

bool isIntervalFileNameAsSaved(const QString& fileName)
{
    const std::optional<SampleFileName> read = readSampleFileName(fileName);
    return read && read->interval && read->asSaved;
}

std::optional<StoredMeasurements> findStoredMeasurements(const QString& folder, QString* reason)
{
    StoredMeasurements found;
    std::error_code error;
    fs::directory_iterator entries(fs::path(QFile::encodeName(folder).toStdString()), error);
    if (error == std::errc::no_such_file_or_directory)
        return found;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        // The entry itself, as the listing gives its type, with no call per file: a folder is
        // nobody's; a link is not listed as a measurement, though a deletion takes it.
        std::error_code typeError;
        const bool link = entries->is_symlink(typeError);
        if (typeError || (!link && (entries->is_directory(typeError) || typeError)))
            continue;
        const fs::path fileName = entries->path().filename();
        const std::string_view name = fileName.native();
        const bool listed = !link && entries->is_regular_file(typeError) && !typeError
                         && !name.starts_with(kAtomicTemporaryPrefix)
                         && std::any_of(std::begin(kExtensions), std::end(kExtensions),
                                        [&](std::string_view extension) { return name.find(extension) != name.npos; });
        bool counted = false;
        for (const std::optional<std::int64_t>& number : personNumbersInName(name)) {
            if (number) {
                found.highestPersonNumber = std::max(found.highestPersonNumber, *number);
                if (listed)
                    found.personNumbers.insert(*number);
                counted = listed;
            }
            if (!number || *number == std::numeric_limits<std::int64_t>::max()) {
                const QString last = QFile::decodeName(QByteArray(name.data(), qsizetype(name.size())));
                if (found.lastNumberFile.isEmpty() || last < found.lastNumberFile)
                    found.lastNumberFile = last;
            }
        }
        found.files += counted ? 1 : 0;
    }
    if (error) {
        if (reason)
            *reason = folder + QStringLiteral(": ") + systemErrorText(error.value());
        return std::nullopt;
    }
    return found;
}

} // namespace tessarin
