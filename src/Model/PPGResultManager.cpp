#include "PPGResultManager.h"

#include "AtomicFile.h"
#include "Console.h"
#include "DataFolder.h"
#include "SampleFile.h"
#include "StoredMeasurements.h"
#include "SystemError.h"
#include "UserInfo.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace tessarin {
namespace {

namespace fs = std::filesystem;

// Never used as an index, so that the next index of any listed one can be counted.
constexpr std::int64_t kLastIndex = std::numeric_limits<std::int64_t>::max();

fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

struct FolderEntry {
    QString name;
    fs::path path;   // as listed: a name that is not UTF-8 does not come back from `name`
    fs::file_type type = fs::file_type::none;   // of the entry itself, links not followed
    bool nameRoundTrips = true;   // `name` turns back into exactly the bytes listed
};

// The folder's entries sorted by name, so that equal times list the same way on every
// file system; nothing when the folder cannot be listed (the reason is printed, and given in
// `reason` with the folder's path).
std::optional<std::vector<FolderEntry>> listFolder(const QString& folder, QString* reason = nullptr)
{
    std::error_code error;
    fs::directory_iterator entries(toPath(folder), error);
    std::vector<FolderEntry> listed;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        std::error_code typeError;
        const fs::file_type type = entries->symlink_status(typeError).type();
        const QString name = fromPath(entries->path().filename());
        const bool roundTrips = QFile::encodeName(name).toStdString() == entries->path().filename().native();
        listed.push_back({name, entries->path(), typeError ? fs::file_type::unknown : type, roundTrips});
    }
    if (error) {
        consoleLine(error.message());
        if (reason)
            *reason = folder + QStringLiteral(": ") + systemErrorText(error.value());
        return std::nullopt;
    }
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return listed;
}

// A name the file system holds but that no QString can name: loading it, or saving its
// note, would reach another file, so the listing leaves it out and says which bytes it has.
void reportUnlistableName(const fs::path& path)
{
    const std::string raw = path.filename().native();
    const QByteArray hex = QByteArray(raw.data(), qsizetype(raw.size())).toHex(' ').toUpper();
    consoleLine(QStringLiteral("Not listed: the file name %1 is not UTF-8").arg(QLatin1String(hex)).toStdString());
}

void reportSaveError(const QString& reason, QString* error = nullptr)
{
    consoleLine("File Saved Error");
    std::fprintf(stderr, "Measurement not saved: %s\n", qPrintable(reason));
    if (error)
        *error = reason;
}

bool isSampleCount(std::int64_t count, std::span<const std::int32_t> samples, QString* error)
{
    if (count >= 0 && std::uint64_t(count) <= samples.size())
        return true;
    reportSaveError(QStringLiteral("%1 samples asked for, %2 given").arg(count).arg(samples.size()), error);
    return false;
}

// A name the caller hands in must stay inside the data folder.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// What loadResultList gives of the folder's entries.
PPGResultList personFiles(const std::vector<FolderEntry>& entries, const UserInfo& person, const QString& extension)
{
    PPGResultList results;
    for (const FolderEntry& entry : entries) {
        if (entry.type != fs::file_type::regular || isAtomicTemporaryName(entry.name)
            || !entry.name.contains(extension) || !nameCarriesPersonNumber(entry.name, person.userNO))
            continue;
        if (!entry.nameRoundTrips) {
            reportUnlistableName(entry.path);
            continue;
        }
        results.push_back(std::make_shared<PPGResultInfo>(entry.name));
    }
    sortNewestFirst(results);
    return results;
}

// What loadResultList gives, or nothing (with the reason) when the folder cannot be listed.
std::optional<PPGResultList> listPersonFiles(const UserInfo& person, const QString& extension, QString* reason)
{
    const auto entries = listFolder(dataFolderPath(), reason);
    if (!entries)
        return std::nullopt;
    return personFiles(*entries, person, extension);
}

// A name is taken only by an entry that has it, and every name of the person carries the
// person's number: a save refused more names than there are such entries meets a file system
// that calls free names taken, and would go on to the last index.
std::int64_t namesThatCanBeTaken(const std::vector<FolderEntry>& entries, const UserInfo& person)
{
    return std::count_if(entries.begin(), entries.end(),
                         [&](const FolderEntry& entry) { return nameCarriesPersonNumber(entry.name, person.userNO); });
}

// The index a new recording of the person starts from: one more than the highest running
// index listed (removed files leave gaps, which are never filled), 1 when there is none.
std::int64_t firstFreeIndex(const PPGResultList& pulseFiles)
{
    std::int64_t highest = 0;
    for (const auto& info : pulseFiles)
        highest = std::max(highest, info->resultIndex);
    return highest == kLastIndex ? kLastIndex : highest + 1;
}

} // namespace

int removeIntervalFilesWithoutPulseFile(const QString& folder)
{
    // Whatever has the pulse file's name, even a link or a folder, keeps the interval file; so
    // does one whose extension stands in other letters ("….PTG", as a copy through another file
    // system may leave it): the recording may be whole. A listing cut short removes nothing, as
    // the pulse file may be among what it did not give.
    std::error_code error;
    std::vector<fs::directory_entry> intervalFiles;
    QSet<QString> pulseNames;
    for (fs::directory_iterator entries(toPath(folder), error); !error && entries != fs::directory_iterator();
         entries.increment(error)) {
        const QString name = fromPath(entries->path().filename());
        std::error_code typeError;
        if (name.endsWith(QLatin1String(".ptg"), Qt::CaseInsensitive))
            pulseNames.insert(name.chopped(4));
        else if (isIntervalFileNameAsSaved(name) && entries->symlink_status(typeError).type() == fs::file_type::regular)
            intervalFiles.push_back(*entries);
    }
    if (error)
        return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : intervalFiles) {
        if (pulseNames.contains(fromPath(entry.path().filename()).chopped(4)))
            continue;
        const char* path = entry.path().c_str();
        if (const int failure = removeFileDurably(fromPath(entry.path()))) {
            std::fprintf(stderr, "could not remove %s, an interval file without its pulse file: %s\n", path,
                         qPrintable(systemErrorText(failure)));
            continue;
        }
        ++removed;
        std::fprintf(stderr, "removed %s, an interval file without its pulse file, left by an interrupted save or "
                             "discard\n", path);
    }
    return removed;
}

PPGResultManager& PPGResultManager::shared()
{
    static PPGResultManager manager;
    return manager;
}

QString StoredRecording::intervalFile() const
{
    return pulseFile.isEmpty() ? QString() : PPGResultInfo(pulseFile).fileNameWithExtension(QStringLiteral("int"));
}

StoredRecording PPGResultManager::saveRecording(const UserInfo& person, const RecordingSamples& samples,
                                                StoredRecording stored, QString* error)
{
    using Files = StoredRecording::Files;
    if (stored.isWhole())
        return stored;
    if (person.userNO < 1) {
        reportSaveError(QStringLiteral("the person has no number yet"), error);
        return stored;
    }
    if (!isSampleCount(samples.count, samples.pulse, error) || !isSampleCount(samples.count, samples.intervals, error))
        return stored;
    QString reason;
    const auto entries = listFolder(dataFolderPath(), &reason);
    if (!entries) {
        reportSaveError(reason, error);
        return stored;
    }
    std::int64_t index = stored.files == Files::None ? firstFreeIndex(personFiles(*entries, person, QStringLiteral("ptg")))
                                                     : PPGResultInfo(stored.pulseFile).resultIndex;
    const std::int64_t mostTaken = namesThatCanBeTaken(*entries, person);
    const auto count = std::size_t(samples.count);
    const QByteArray pulseBytes = encodeSamples(samples.pulse.first(count));
    const QByteArray intervalBytes = encodeSamples(samples.intervals.first(count));
    const QString folder = dataFolderPath() + QLatin1Char('/');
    for (std::int64_t taken = 0;; ++index, ++taken) {
        if (taken > mostTaken) {
            reportSaveError(QStringLiteral("no free name found: %1 names in a row were refused as taken, though the "
                                           "data folder holds only %2 of the person's")
                                .arg(taken)
                                .arg(mostTaken),
                            error);
            return stored;
        }
        if (index < 1 || index == kLastIndex) {
            reportSaveError(QStringLiteral("no index is left for a new measurement of the person"), error);
            return stored;
        }
        const QString pulseName =
            PPGResultInfo::sampleFileName(samples.count, person.userNO, samples.time, index, QStringLiteral("ptg"));
        const QString intervalName = PPGResultInfo(pulseName).fileNameWithExtension(QStringLiteral("int"));
        int failure = 0;
        if (stored.files == Files::None)
            failure = writeNewFileAtomically(folder + intervalName, intervalBytes);
        else if (stored.intervalFile() != intervalName)
            failure = moveFileWithoutReplacing(folder + stored.intervalFile(), folder + intervalName);
        if (failure == EEXIST)
            continue;
        if (failure != 0) {
            reportSaveError(intervalName + QStringLiteral(": ") + fileWriteErrorText(failure), error);
            return stored;
        }
        if (stored.files == Files::None)
            consoleLine("File Saved OK");
        stored = {Files::IntervalOnly, pulseName};

        failure = writeNewFileAtomically(folder + pulseName, pulseBytes);
        if (failure == EEXIST)
            continue;
        if (failure != 0) {
            reportSaveError(pulseName + QStringLiteral(": ") + fileWriteErrorText(failure), error);
            return stored;
        }
        consoleLine("File Saved OK");
        stored.files = Files::Both;
        return stored;
    }
}

StoredRecording PPGResultManager::removeRecording(StoredRecording stored, QString* error)
{
    using Files = StoredRecording::Files;
    if (stored.files == Files::Both) {
        if (!removeMeasurementFile(stored.pulseFile, error))
            return stored;
        stored.files = Files::IntervalOnly;
    }
    if (stored.files == Files::IntervalOnly && !removeMeasurementFile(stored.intervalFile(), error))
        return stored;
    return {};
}

bool PPGResultManager::removeMeasurementFile(const QString& fileName, QString* error)
{
    QString reason;
    if (!isPlainFileName(fileName))
        reason = QStringLiteral("not the name of a file in the data folder");
    // unlink(2) refuses a folder and takes a symbolic link itself, never its target.
    else if (const int failure = removeFileDurably(dataFolderPath() + QLatin1Char('/') + fileName))
        reason = systemErrorText(failure);
    if (reason.isEmpty())
        return true;
    consoleLine(reason.toStdString());
    std::fprintf(stderr, "Measurement file not removed: %s: %s\n", qPrintable(fileName), qPrintable(reason));
    if (error)
        *error = fileName + QStringLiteral(": ") + reason;
    return false;
}

PPGResultList PPGResultManager::loadResultList(const UserInfo& person, const QString& extension)
{
    return listPersonFiles(person, extension, nullptr).value_or(PPGResultList());
}

bool PPGResultManager::deleteUserFiles(const UserInfo& person)
{
    const QString folder = dataFolderPath();
    const auto entries = listFolder(folder);
    if (!entries)
        return false;
    bool allRemoved = true;
    for (const FolderEntry& entry : *entries) {
        if (entry.type == fs::file_type::directory || !nameCarriesPersonNumber(entry.name, person.userNO))
            continue;
        std::error_code error;
        // remove() takes a symbolic link itself, never its target.
        if (!fs::remove(entry.path, error) && error) {
            consoleLine(error.message());
            allRemoved = false;
        }
    }
    return allRemoved;
}

std::optional<std::vector<std::int32_t>> PPGResultManager::loadSamples(const QString& filename, MeasureMode mode)
{
    const QString folder = dataFolderPath();
    if (!isPlainFileName(filename)) {
        consoleLine(QStringLiteral("\"%1\" is not the name of a file in the data folder").arg(filename).toStdString());
        return std::nullopt;
    }
    QFile file(folder + QLatin1Char('/') + filename);
    if (!file.open(QIODevice::ReadOnly)) {
        consoleLine(file.errorString().toStdString());
        return std::nullopt;
    }
    const std::int64_t count = rawValue(mode);
    // At most the mode's length: a stray huge file with a matching name costs no memory.
    const QByteArray bytes = file.read(count * kSampleBytes);
    if (file.error() != QFileDevice::NoError) {
        consoleLine(file.errorString().toStdString());
        return std::nullopt;
    }
    consoleLine("fileload OK");
    return decodeSamples(bytes, count);
}

} // namespace tessarin
