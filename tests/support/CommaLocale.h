#pragma once
// The German locale, whose decimal separator is a comma, as LC_NUMERIC while it lives: for
// the tests that a number text keeps its '.' even where the process's numbers are German.
// The program's start sets them to "C" (NumberLocale.h); these tests move them back, as Qt
// does for a German session before that, or a library could later.
//
// A fresh machine has no German locale; the test command makes one with localedef under the
// folder that LOCPATH names, and stops when it cannot. A test that finds it missing fails
// with kMissing, as for any other input of the tests.
#include <clocale>
#include <cstring>
#include <string>

namespace tessarin::testing {

class CommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";
    static constexpr const char* kMissing =
        "the locale de_DE.UTF-8 is not available: ./tessarin.sh test makes it with localedef "
        "under build/sanitize/locales; run the tests with LOCPATH naming that folder";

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
