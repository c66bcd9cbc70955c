/*
 * Routes all console text through one replaceable sink, kept in a function-local static and by
 * default writing to stdout with a flush after each write. consolePrintf, consoleLine and
 * ConsoleCapture all end in consoleWrite. ConsoleCapture installs a sink that appends to its own
 * string and puts the previous sink back when destroyed, so captures nest when they end in reverse
 * order.
 */
#include "Console.h"

#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace tessarin {
namespace {

void writeToStdout(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

ConsoleSink& currentSink()
{
    // Initialised on first use, so writes made during other static initialisation still find the
    // stdout sink.
    static ConsoleSink sink = writeToStdout;
    return sink;
}

} // namespace

void consoleWrite(std::string_view text)
{
    if (const auto& sink = currentSink())
        sink(text);
}

void consolePrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    // Measuring consumes a va_list, so it runs on a copy and leaves args intact for the second
    // vsnprintf.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // An empty result or a formatting error (negative length) writes nothing.
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        consoleWrite(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
    }
    va_end(args);
}

void consoleLine(std::string_view text)
{
    std::string line(text);
    line += '\n';
    consoleWrite(line);
}

std::string shortestDecimal(double value)
{
    std::array<char, 32> buffer{};   // the longest shortest form of a double has 24 characters
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string fixedDecimal(double value)
{
    // to_chars with a precision writes what printf does in the "C" locale; the largest double
    // has 309 digits before the point.
    std::array<char, 320> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 6);
    return std::string(buffer.data(), result.ptr);
}

ConsoleSink setConsoleSink(ConsoleSink sink)
{
    ConsoleSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void resetConsoleSink()
{
    currentSink() = writeToStdout;
}

// The sink captures this; copying is deleted, so the pointer stays valid while the sink is
// installed.
ConsoleCapture::ConsoleCapture()
    : m_previous(setConsoleSink([this](std::string_view text) { m_text.append(text); }))
{
}

ConsoleCapture::~ConsoleCapture()
{
    setConsoleSink(std::move(m_previous));
}

} // namespace tessarin
