#pragma once
// printf-style formatting of texts that come from the string tables, checked against the
// arguments. Understood: %d %i %u (with h/l/ll/q/z length), %f %e %g (with flags, width and
// precision, e.g. "%2.1f"), %@ and %s for texts, %% and positional "%1$d". A text whose
// placeholders do not fit the arguments (an unknown conversion, a missing argument, a text
// where a number belongs) is returned as it stands: a faulty translation shows literally
// and never reads memory it was not given. Numbers always use "." as decimal point.
#include <QString>

#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

namespace tessarin {

class FormatArgument {
public:
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArgument(T value) : m_value(std::int64_t(value)) {}
    FormatArgument(double value) : m_value(value) {}
    FormatArgument(QString value) : m_value(std::move(value)) {}
    FormatArgument(const char* value) : m_value(QString::fromUtf8(value)) {}

    const std::variant<std::int64_t, double, QString>& value() const { return m_value; }

private:
    std::variant<std::int64_t, double, QString> m_value;
};

using FormatArguments = std::vector<FormatArgument>;

QString formatChecked(const QString& format, const FormatArguments& arguments);

} // namespace tessarin
