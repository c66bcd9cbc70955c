#pragma once
// Readings of the local clock turned into moments, across the changes of the clock. Qt gives
// no moment at all for a reading inside a spring gap, and for a reading of the repeated
// autumn hour it gives whichever showing the C library guessed from its last call; the
// stores need one answer that is the same every time.
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

namespace tessarin {

// The moment at which the local clock shows `day` `time` (local time). A reading the clock
// skipped when it was put forward is the one it would have shown had it not been: 02:30 on a
// day whose clocks jump from 02:00 to 03:00 is 03:30. A reading it showed twice, when it was
// put back, is its first showing. Invalid only for a day or a time that is not valid.
QDateTime localClockTime(const QDate& day, const QTime& time);

// The second showing of the reading that `time` shows (the hour after the clocks went back),
// or nothing when the local clock showed that reading only once.
std::optional<QDateTime> secondShowing(const QDateTime& time);

} // namespace tessarin
