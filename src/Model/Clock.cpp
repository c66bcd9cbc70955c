/*
 * Keeps an optional fixed time in a function-local static: now() returns it when it is set, and
 * the system's local time otherwise.
 */
#include "Clock.h"

namespace tessarin {
namespace {

std::optional<QDateTime>& fixedNow()
{
    static std::optional<QDateTime> value;
    return value;
}

} // namespace

QDateTime Clock::now()
{
    if (const auto& fixed = fixedNow())
        return *fixed;
    return QDateTime::currentDateTime();
}

void Clock::setFixedNow(const QDateTime& now)
{
    fixedNow() = now;
}

void Clock::useSystemTime()
{
    fixedNow().reset();
}

} // namespace tessarin
