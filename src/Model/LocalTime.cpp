#include "LocalTime.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tessarin {
namespace {

constexpr qint64 kDaySeconds = 24 * 60 * 60;

int offsetAt(const QDateTime& moment)
{
    return moment.toLocalTime().offsetFromUtc();
}

// Every moment at which the local clock read `day` `time`, earliest first: none inside a
// gap, two in a repeated hour. Only moments are converted to local time, never a reading to
// a moment, so the answer does not depend on what the C library guessed before. The offsets
// in force a day before and a day after the reading cover every clock change but two within
// two days.
std::vector<QDateTime> momentsShowing(const QDate& day, const QTime& time, int& offsetBefore)
{
    const QDateTime asUtc(day, time, Qt::UTC);
    offsetBefore = offsetAt(asUtc.addSecs(-kDaySeconds));
    const std::array<int, 3> offsets{offsetBefore, offsetAt(asUtc), offsetAt(asUtc.addSecs(kDaySeconds))};
    std::vector<QDateTime> moments;
    for (const int offset : offsets) {
        const QDateTime moment = asUtc.addSecs(-offset).toLocalTime();
        if (moment.date() == day && moment.time() == time
            && std::find(moments.begin(), moments.end(), moment) == moments.end())
            moments.push_back(moment);
    }
    std::sort(moments.begin(), moments.end());
    return moments;
}

} // namespace

QDateTime localClockTime(const QDate& day, const QTime& time)
{
    if (!day.isValid() || !time.isValid())
        return {};
    int offsetBefore = 0;
    const std::vector<QDateTime> moments = momentsShowing(day, time, offsetBefore);
    if (!moments.empty())
        return moments.front();
    // Skipped: read with the offset the clock had before it was put forward.
    return QDateTime(day, time, Qt::UTC).addSecs(-offsetBefore).toLocalTime();
}

std::optional<QDateTime> secondShowing(const QDateTime& time)
{
    if (!time.isValid())
        return std::nullopt;
    const QDateTime local = time.toLocalTime();
    int offsetBefore = 0;
    const std::vector<QDateTime> moments = momentsShowing(local.date(), local.time(), offsetBefore);
    if (moments.size() < 2)
        return std::nullopt;
    return moments.back();
}

} // namespace tessarin
