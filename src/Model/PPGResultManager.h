#pragma once
// The measurement files of every person, in the data folder. There is no index: the folder
// listing is the list of measurements, and a file's name says what it holds (see
// PPGResultInfo.h for the name form, SampleFile.h for the content). Every call lists the
// folder anew; nothing is kept in memory.
//
// Console lines: "File Saved OK" / "File Saved Error" after a save, "fileload OK" after a
// load, and the system's description of any folder or file error. A file that is not saved
// or not removed is told on stderr as well, with its name.
#include "PPGResult.h"
#include "PPGResultInfo.h"
#include "SettingEnums.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tessarin {

class AnalysisEngine;
class UserInfo;

class PPGResultManager {
public:
    PPGResultManager();
    ~PPGResultManager();

    // Made on first use, kept until the application ends.
    static PPGResultManager& shared();

    // Writes the first `count` samples atomically as a new file of the person, named with
    // the current time and the next index of that extension ("ptg" pulse, "int" intervals).
    // False, with the file system untouched, when it could not be written, when `count`
    // exceeds the samples given, or for a person not stored yet (number below 1), whose
    // files every other unstored person would share.
    [[nodiscard]] bool saveMeasurement(const UserInfo& person, std::span<const std::int32_t> samples,
                                       std::int64_t count, const QString& extension);
    // The same, named with the given time: the files of one measurement share one reading
    // of the clock, also when they are saved one after the other or saved again. On failure
    // `error` (when given) says why, as the console's error line does.
    [[nodiscard]] bool saveMeasurement(const UserInfo& person, std::span<const std::int32_t> samples,
                                       std::int64_t count, const QString& extension, const QDateTime& time,
                                       QString* error = nullptr);
    // The same, giving the name the new file got (no folder part): whoever saves the other
    // files of that recording, or takes it back, names exactly this file.
    [[nodiscard]] std::optional<QString> saveNewMeasurementFile(const UserInfo& person,
                                                                std::span<const std::int32_t> samples,
                                                                std::int64_t count, const QString& extension,
                                                                const QDateTime& time, QString* error = nullptr);
    // Writes the first `count` samples atomically under `fileName` (no folder part), replacing
    // a file of that name: a recording's later files take its first file's name with their own
    // extension, so that they share its time and index whatever the person's other files
    // count. False, with the file system untouched and `error` saying why, as above.
    [[nodiscard]] bool saveMeasurementFile(const QString& fileName, std::span<const std::int32_t> samples,
                                           std::int64_t count, QString* error = nullptr);
    // Removes the one file `fileName` (no folder part) of the data folder, a symbolic link
    // itself and never a folder; true once nothing of that name is there (also when nothing
    // was). On failure `error` (when given) is the name and the system's reason, as for a save.
    [[nodiscard]] bool removeMeasurementFile(const QString& fileName, QString* error = nullptr);

    // The person's regular files whose names hold the person marker ("b7c") and the
    // extension, newest first; the same minute: the higher index first. Empty when the
    // folder cannot be listed. Left out: the atomic writer's temporary files, and names
    // that are not UTF-8 (each with a console line giving its bytes in hexadecimal), which
    // no later load or note could reach.
    PPGResultList loadResultList(const UserInfo& person, const QString& extension);

    // Removes every entry of the folder whose name holds the person marker (a symbolic
    // link itself, never what it points to; folders are not the store's and stay), the
    // leftovers of the person's interrupted saves and names that are not UTF-8 included.
    // Goes on past a file that cannot be removed; true when every one went.
    bool deleteUserFiles(const UserInfo& person);

    // The mode's sample count (22500, 90000 or 150000) from the file of that name (no
    // folder part), zero-filled past a short file's end; nothing when it cannot be read.
    std::optional<std::vector<std::int32_t>> loadSamples(const QString& filename, MeasureMode mode);

    // The stored pulse file analysed for the person's age and gender and the population of
    // the shared settings; nothing when the file cannot be read. The store keeps the engine
    // of its analyses, so that one analysis after another reuses the engine's work memory.
    std::optional<PPGResult> analyzeMeasurement(const UserInfo& person, const QString& filename,
                                                MeasureMode mode);
    // The same through the given engine operations (tests stand in for the engine).
    std::optional<PPGResult> analyzeMeasurement(const UserInfo& person, const QString& filename,
                                                MeasureMode mode, RaceType population,
                                                AnalysisEngine& engine);

private:
    std::unique_ptr<AnalysisEngine> m_engine; // made at the first analysis
};

} // namespace tessarin
