#pragma once
// Numbers in every text of this program have a '.' decimal point, whatever the user's locale:
// screens, pages, workbook cells, notes, settings and console lines alike.
//
// Qt moves the whole C library locale to the environment's when the application object is
// made, and the C library's number functions (printf's %f, strtod), and the libraries that
// format with them (the workbook writer), follow its LC_NUMERIC part. Month names and date
// orders are not taken from there: they follow the interface language.
#include <clocale>

namespace tessarin {

// Sets LC_NUMERIC of the whole process back to "C", as Qt advises for programs that use the
// C library's number functions; the other parts (the system's messages among them) stay as
// the environment chose. Called right after the application object is made, by the start-up
// that the program and the tests' main share (Shell/ProcessStartUp.h).
void keepNumbersWithADecimalPoint();

// While it lives, the C library writes and reads numbers on this thread as in "C", whatever
// the process locale, and everything else as before. For the texts whose form is fixed and
// that a C library writes (this program's printf formats, the workbook's XML), so that they
// hold even where something moved the process locale after the start.
class ScopedCNumbers {
public:
    ScopedCNumbers();
    ~ScopedCNumbers();
    ScopedCNumbers(const ScopedCNumbers&) = delete;
    ScopedCNumbers& operator=(const ScopedCNumbers&) = delete;

private:
    locale_t m_own = locale_t(nullptr);
    locale_t m_previous = locale_t(nullptr);
};

} // namespace tessarin
