#pragma once
// The local time zone of a user elsewhere, for the tests of dates and times (the Qt suites
// only; the support library itself stays standard library only and never includes this
// header). Qt's local time comes from the C library, which reads TZ again after tzset();
// QTimeZone::systemTimeZone() keeps no copy of the zone it found and reads TZ at each call.
// The zone in force before comes back at the end of the scope.
//
// The zones come from the tzdata package, which the test command installs. Where a zone's
// data are missing the C library silently runs on UTC, so the scope then says it is not
// active and the test fails, naming the zone: a date test run in the wrong zone checks nothing.
#include <QByteArray>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace tessarin::testing {

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : m_zone(zone)
    {
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneScope()
    {
        if (m_previous)
            ::setenv("TZ", m_previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

    // The zone's data exist and Qt's local time is that zone now.
    bool active() const
    {
        const char* folder = std::getenv("TZDIR");
        const std::filesystem::path data = std::filesystem::path(folder ? folder : "/usr/share/zoneinfo") / m_zone;
        return std::filesystem::is_regular_file(data) && QTimeZone::systemTimeZoneId() == QByteArray(m_zone.c_str());
    }
    std::string missing() const { return "the time zone " + m_zone + " is not available (package tzdata)"; }

private:
    std::string m_zone;
    std::optional<std::string> m_previous;
};

} // namespace tessarin::testing

