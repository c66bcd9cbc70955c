#pragma once
// The measurement files of every person, in the data folder. There is no index: the folder
// listing is the list of measurements, and a file's name says what it holds (see
// PPGResultInfo.h for the name form, SampleFile.h for the content). Every call lists the
// folder anew; nothing is kept in memory.
//
// A recording is two files of one name, "….int" (its beat intervals) and "….ptg" (its pulse
// wave); only pulse files are listed. A save stores the interval file first and the pulse
// file, which makes the recording listed, last; a removal takes the pulse file first. Each
// step is atomic and reaches the disk before the next one starts, so whatever stops the
// program (a kill, a power cut), a listed pulse file has its interval file; an interval file
// alone is what a cut save or removal left, which the next start removes. Older data folders
// hold pulse files alone: they are listed as they always were.
//
// Console lines: "File Saved OK" / "File Saved Error" after each file of a save, "fileload
// OK" after a load, and the system's description of any folder or file error. A file that is
// not saved or not removed is told on stderr as well, with its name.
#include "PPGResult.h"
#include "PPGResultInfo.h"
#include "SettingEnums.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tessarin {

class AnalysisEngine;
class UserInfo;

// What one measurement recorded: the first `count` samples of each stream are stored, named
// with the one reading of the clock `time`.
struct RecordingSamples {
    std::span<const std::int32_t> pulse;
    std::span<const std::int32_t> intervals;
    std::int64_t count = 0;
    QDateTime time;
};

// How much of one recording the data folder holds, and under which name. Whoever holds the
// recording keeps this from its first save until it is whole or taken back, and hands it to
// every save and removal of it, so that both files keep one name.
struct StoredRecording {
    // In the order a save stores them; a removal goes back the same way.
    enum class Files { None, IntervalOnly, Both };

    Files files = Files::None;
    QString pulseFile;   // no folder part; empty while nothing is stored

    QString intervalFile() const;
    bool isWhole() const { return files == Files::Both; }
};

class PPGResultManager {
public:
    PPGResultManager();
    ~PPGResultManager();

    // Made on first use, kept until the application ends.
    static PPGResultManager& shared();

    // Stores what of the recording `stored` does not hold yet, and gives back how far it got.
    // A new recording is named with its time and one more than the highest index among the
    // person's listed pulse files. No file is ever replaced: a name that is taken (by a file, a
    // link, a folder, whatever is there) moves the recording to the next index, both files
    // together; an interval file stored before is moved along. A recording that holds its
    // interval file stores only its pulse file, beside it. A name is taken only by an entry
    // that has it: a file system that calls more names taken than the folder holds of the
    // person ends the save, saying so. On failure `error` (when given) says why, as the
    // console's error line does: the file's name and the system's reason (or that no temporary
    // name beside it was free), or the data folder's when it cannot be listed. Refused with
    // nothing written: more samples asked for than either stream holds, or a person not stored
    // yet (number below 1), whose files every other unstored person would share.
    [[nodiscard]] StoredRecording saveRecording(const UserInfo& person, const RecordingSamples& samples,
                                                StoredRecording stored = {}, QString* error = nullptr);
    // Takes back what of the recording is stored, the pulse file first, and gives back what is
    // left: nothing once both are gone. On failure `error` (when given) names the file that
    // stays and the system's reason.
    [[nodiscard]] StoredRecording removeRecording(StoredRecording stored, QString* error = nullptr);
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

// Finishes what a kill cut short: removes from `folder` every interval file of exactly the
// name form a save gives it (a regular file) beside which nothing has its pulse file's name,
// each with a line on stderr; the number removed. A save stores such a file before the pulse
// file and a removal takes it last, so that alone it is what a cut save or discard left: never
// listed, and no operation would ever remove it. Only for the process that holds the data
// folder, whose saves are the only ones under way. A folder that does not exist has none.
int removeIntervalFilesWithoutPulseFile(const QString& folder);

} // namespace tessarin
