#pragma once
// The German locale, whose decimal separator is a comma, for the tests that the number
// texts of the stores do not follow the process locale. Qt moves the process to the user's
// locale when the application object is made; these tests switch after that, as a German
// user's session would have it.
//
// A fresh machine has no German locale; the test command makes one with localedef under the
// folder that LOCPATH names. Where it cannot be had, the test skips and says so.
#include <clocale>
#include <cstring>
#include <string>

namespace tessarin::testing {

class CommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";
    static constexpr const char* kMissing =
        "the locale de_DE.UTF-8 is not available (./tessarin.sh test makes it with localedef "
        "under LOCPATH), so numbers are not checked in a decimal-comma locale";

    CommaLocale()
    {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        m_previous = previous ? previous : "C";
        m_active = std::setlocale(LC_NUMERIC, kName) != nullptr
                && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // LC_NUMERIC is German now and really reads "1,5".
    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace tessarin::testing
