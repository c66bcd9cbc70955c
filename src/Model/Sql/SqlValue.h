#pragma once
// A value bound to a statement parameter: null, a 64-bit integer, a real number or a text.
#include <QString>

#include <cstdint>
#include <variant>

namespace tessarin::sql {

using SqlValue = std::variant<std::monostate, std::int64_t, double, QString>;

} // namespace tessarin::sql
