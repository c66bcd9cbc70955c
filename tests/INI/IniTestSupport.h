#pragma once
// Small helpers shared by the INI suites: catching a SerializationError and reading values
// out of parsed tables.
#include "INIParser.h"
#include "SerializationError.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tessarin::ini::testing {

inline constexpr ReadingOptions noteOptions{0x1CF};

// The error that f raises, or none when it returns normally.
inline std::optional<SerializationError> errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const SerializationError& error) {
        return error;
    }
    return std::nullopt;
}

inline INITable parseText(const QString& text, ReadingOptions options = noteOptions)
{
    return INIParser::parse(text, options);
}

inline std::optional<SerializationError> parseError(const QString& text, ReadingOptions options = noteOptions)
{
    return errorOf([&] { INIParser::parse(text, options); });
}

inline INIScalar sectionValue(const INITable& table, const QString& section, const QString& key)
{
    return std::get<INISection>(table.value(section)).value(key);
}

} // namespace tessarin::ini::testing
