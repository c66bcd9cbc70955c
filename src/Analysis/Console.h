#pragma once
// The one sink for the system's fixed console lines: the engine's traces and the fixed lines
// of the stores and screens ("File Saved OK"). It writes to stdout by default; tests capture
// or silence it with ConsoleCapture. Diagnostics of our own are no console lines and never
// pass here: the stores write them to stderr themselves (a measurement or settings archive
// not saved, an unreadable archive or string table, the leftovers of interrupted saves).
#include <functional>
#include <string>
#include <string_view>

namespace tessarin {

using ConsoleSink = std::function<void(std::string_view)>;

// Writes text exactly as given (no line break is added).
void consoleWrite(std::string_view text);

// printf-style text, exactly as formatted (no line break is added). Integers and texts only:
// the C library writes a floating-point conversion in the process locale, so a number goes
// in through fixedDecimal or shortestDecimal as "%s".
void consolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line: the text followed by "\n".
void consoleLine(std::string_view text);

// The shortest decimal text that reads back as the same double ("0.14", "1e+16", "800"), for
// numbers in console lines.
std::string shortestDecimal(double value);

// printf's "%f" text of a double (six decimals: "48.500000", "-0.000000", "nan", "inf"),
// with a '.' whatever the process locale.
std::string fixedDecimal(double value);

// Replaces the sink; returns the previous one. An empty sink silences the console.
ConsoleSink setConsoleSink(ConsoleSink sink);

// Restores the stdout sink.
void resetConsoleSink();

// Collects everything written while it lives, and restores the previous sink afterwards.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::string& text() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    std::string m_text;
    ConsoleSink m_previous;
};

} // namespace tessarin
