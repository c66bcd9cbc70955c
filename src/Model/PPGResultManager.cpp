#include "PPGResultManager.h"

#include "AtomicFile.h"
#include "Clock.h"
#include "Console.h"
#include "DataFolder.h"
#include "SampleFile.h"
#include "SystemError.h"
#include "UserInfo.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace tessarin {
namespace {

namespace fs = std::filesystem;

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
// file system; nothing when the folder cannot be listed (the reason is printed).
std::optional<std::vector<FolderEntry>> listFolder(const QString& folder)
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

// The first `count` samples, which the caller checked, as the file `name` of the data folder.
bool writeSamples(const QString& name, std::span<const std::int32_t> samples, std::int64_t count, QString* error)
{
    QString writeError;
    if (!writeFileAtomically(dataFolderPath() + QLatin1Char('/') + name,
                             encodeSamples(samples.first(std::size_t(count))), &writeError)) {
        reportSaveError(name + QStringLiteral(": ") + writeError, error);
        return false;
    }
    consoleLine("File Saved OK");
    return true;
}

// A name the caller hands in must stay inside the data folder.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

PPGResultManager& PPGResultManager::shared()
{
    static PPGResultManager manager;
    return manager;
}

bool PPGResultManager::saveMeasurement(const UserInfo& person, std::span<const std::int32_t> samples,
                                       std::int64_t count, const QString& extension)
{
    return saveMeasurement(person, samples, count, extension, Clock::now());
}

bool PPGResultManager::saveMeasurement(const UserInfo& person, std::span<const std::int32_t> samples,
                                       std::int64_t count, const QString& extension, const QDateTime& time,
                                       QString* error)
{
    return saveNewMeasurementFile(person, samples, count, extension, time, error).has_value();
}

std::optional<QString> PPGResultManager::saveNewMeasurementFile(const UserInfo& person,
                                                                std::span<const std::int32_t> samples,
                                                                std::int64_t count, const QString& extension,
                                                                const QDateTime& time, QString* error)
{
    if (person.userNO < 1) {
        reportSaveError(QStringLiteral("the person has no number yet"), error);
        return std::nullopt;
    }
    if (!isSampleCount(count, samples, error))
        return std::nullopt;
    const auto index = std::int64_t(loadResultList(person, extension).size()) + 1;
    const QString name = PPGResultInfo::sampleFileName(count, person.userNO, time, index, extension);
    if (!writeSamples(name, samples, count, error))
        return std::nullopt;
    return name;
}

bool PPGResultManager::saveMeasurementFile(const QString& fileName, std::span<const std::int32_t> samples,
                                           std::int64_t count, QString* error)
{
    if (!isPlainFileName(fileName)) {
        reportSaveError(QStringLiteral("\"%1\" is not the name of a file in the data folder").arg(fileName), error);
        return false;
    }
    return isSampleCount(count, samples, error) && writeSamples(fileName, samples, count, error);
}

bool PPGResultManager::removeMeasurementFile(const QString& fileName, QString* error)
{
    QString reason;
    if (!isPlainFileName(fileName))
        reason = QStringLiteral("not the name of a file in the data folder");
    // unlink(2) refuses a folder and takes a symbolic link itself, never its target.
    else if (::unlink(QFile::encodeName(dataFolderPath() + QLatin1Char('/') + fileName).constData()) != 0
             && errno != ENOENT)
        reason = systemErrorText(errno);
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
    PPGResultList results;
    const auto entries = listFolder(dataFolderPath());
    if (!entries)
        return results;
    const QString marker = PPGResultInfo::personMarker(person.userNO);
    for (const FolderEntry& entry : *entries) {
        if (entry.type != fs::file_type::regular || isAtomicTemporaryName(entry.name)
            || !entry.name.contains(marker) || !entry.name.contains(extension))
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

bool PPGResultManager::deleteUserFiles(const UserInfo& person)
{
    const QString folder = dataFolderPath();
    const auto entries = listFolder(folder);
    if (!entries)
        return false;
    const QString marker = PPGResultInfo::personMarker(person.userNO);
    bool allRemoved = true;
    for (const FolderEntry& entry : *entries) {
        if (entry.type == fs::file_type::directory || !entry.name.contains(marker))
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
