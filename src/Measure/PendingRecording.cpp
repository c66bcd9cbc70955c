/*
 * Carries out the header's save and discard, keeping the store's progress in stored_ so that each
 * call goes on from where the last one stopped.
 */
#include "PendingRecording.h"

#include "UserManager.h"

namespace tessarin {

PendingRecording::PendingRecording(UserInfo person, RecordingSamples samples, PPGResultManager& files,
                                   UserManager& people)
    : person_(std::move(person)), samples_(std::move(samples)), files_(files), people_(people)
{
}

bool PendingRecording::save(QString& reason)
{
    stored_ = files_.saveRecording(person_, samples_, stored_, &reason);
    if (!stored_.isWhole())
        return false;
    // A time already stored is not written again by a later save.
    if (!timeSaved_) {
        timeSaved_ = people_.updateSaveTime(person_.userNO, samples_.time);
        if (!timeSaved_)
            reason = people_.failureReason();
    }
    return timeSaved_;
}

bool PendingRecording::discard(QString& reason)
{
    stored_ = files_.removeRecording(stored_, &reason);
    return stored_.files == StoredRecording::Files::None;
}

} // namespace tessarin
