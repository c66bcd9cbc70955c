#pragma once
// A recording from the end of its measurement until it is stored whole or discarded: its
// samples, the one reading of the clock that names its files, what of it the data folder
// holds, and whether the person's measurement time is recorded. The measurement screen holds
// one while a save has not gone through, and asks the operator; this class only stores and
// takes back.
//
// A save stores what is missing, in the store's order (the interval file, then the pulse
// file, which makes the recording listed), and then the measurement time; a save that failed
// goes on from where it stopped, beside the recording's own files. A discard takes back the
// files, the pulse file first, so that a discard cut short leaves nothing listed that is not
// whole. The measurement time is the last part of a save and is never taken back: once it is
// stored nothing is pending.
#include "PPGResultManager.h"
#include "UserInfo.h"

#include <QString>

namespace tessarin {

class UserManager;

class PendingRecording {
public:
    // `samples` must stay as they are for as long as the recording is pending.
    PendingRecording(UserInfo person, RecordingSamples samples, PPGResultManager& files, UserManager& people);

    // Stores what is missing. True once both files and the measurement time are stored;
    // otherwise `reason` says what failed (the store's reason or the database's).
    [[nodiscard]] bool save(QString& reason);
    // Takes back every file it stored. True once nothing of it is left; otherwise `reason`
    // names the file that stays, and the recording can still be saved whole or discarded.
    [[nodiscard]] bool discard(QString& reason);

    // Whether its pulse file is stored, so that the person's listing shows it.
    bool isListed() const { return stored_.isWhole(); }
    // The pulse file's name while anything of it is stored.
    const QString& pulseFile() const { return stored_.pulseFile; }

private:
    UserInfo person_;
    RecordingSamples samples_;
    PPGResultManager& files_;
    UserManager& people_;
    StoredRecording stored_;
    bool timeSaved_ = false;
};

} // namespace tessarin
