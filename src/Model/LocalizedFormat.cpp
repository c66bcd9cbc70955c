/*
 * Copies a format text to the result one character at a time and, at each "%", parses one
 * placeholder and renders the argument it names. readPlaceholder gives each placeholder without
 * "$" the next running index, from one counter shared across the whole text. render checks that
 * the argument's kind fits the conversion before handing a rebuilt conversion to asprintf. Any
 * placeholder that cannot be parsed or rendered makes formatChecked return the whole format
 * unchanged.
 */
#include "LocalizedFormat.h"

#include <optional>

namespace tessarin {
namespace {

struct Placeholder {
    int argument = -1;         // index into the arguments
    QString flags;
    int width = -1;
    int precision = -1;
    QChar conversion;
};

int readNumber(const QString& text, qsizetype& i)
{
    int value = 0;
    bool any = false;
    // Only ASCII digits count, and reading stops once the value reaches 100000, so it cannot
    // overflow int; any further digits stay unread and then fail as a conversion.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128 && value < 100000) {
        value = value * 10 + (text[i].unicode() - '0');
        ++i;
        any = true;
    }
    return any ? value : -1;
}

// Reads the placeholder after the "%" at `i`; empty when it is not one this formatter knows.
std::optional<Placeholder> readPlaceholder(const QString& text, qsizetype& i, int& nextArgument)
{
    Placeholder p;
    const qsizetype start = i;
    const int position = readNumber(text, i);
    // A number is a position only when it is greater than zero and followed by "$": "%2$s" takes
    // argument 1 and leaves the running counter alone. Otherwise the scan restarts, so the same
    // digits are read as flags and width.
    if (position > 0 && i < text.size() && text[i] == QLatin1Char('$')) {
        p.argument = position - 1;
        ++i;
    } else {
        i = start;
        p.argument = nextArgument++;
    }
    while (i < text.size() && QStringLiteral("-+ 0#").contains(text[i]))
        p.flags += text[i++];
    p.width = readNumber(text, i);
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        // A point without digits means precision 0, as in "%.f".
        p.precision = std::max(0, readNumber(text, i));
    }
    // A width or precision no table needs is rather a damaged text than a wish.
    if (p.width > 999 || p.precision > 99)
        return std::nullopt;
    // Length modifiers are skipped and dropped, because the integer conversions are rebuilt with
    // ll.
    while (i < text.size() && QStringLiteral("hlqz").contains(text[i]))
        ++i;
    if (i >= text.size())
        return std::nullopt;
    p.conversion = text[i++];
    if (!QStringLiteral("diufFeEgG@s").contains(p.conversion))
        return std::nullopt;
    return p;
}

QString conversionText(const Placeholder& p, const char* conversion)
{
    // Flags "-", width 5, precision 2 and "f" give "%-5.2f".
    QString text = QStringLiteral("%") + p.flags;
    if (p.width >= 0)
        text += QString::number(p.width);
    if (p.precision >= 0)
        text += QLatin1Char('.') + QString::number(p.precision);
    return text + QLatin1String(conversion);
}

std::optional<QString> render(const Placeholder& p, const FormatArgument& argument)
{
    const auto& value = argument.value();
    const char c = char(p.conversion.unicode());
    if (c == '@' || c == 's') {
        const QString* text = std::get_if<QString>(&value);
        if (!text)
            return std::nullopt;
        // Precision is ignored for texts; the width pads with spaces.
        const int width = std::max(0, p.width);
        return p.flags.contains(QLatin1Char('-')) ? text->leftJustified(width) : text->rightJustified(width);
    }
    if (c == 'd' || c == 'i' || c == 'u') {
        const std::int64_t* number = std::get_if<std::int64_t>(&value);
        if (!number)
            return std::nullopt;
        // The conversion text is rebuilt from the parsed pieces and the type is known: asprintf is safe here.
        return QString::asprintf(qPrintable(conversionText(p, c == 'u' ? "llu" : "lld")), static_cast<long long>(*number));
    }
    double number = 0;
    // A floating conversion takes an integer too: "%.1f" with 3 gives "3.0", while "%d" with 3.0
    // fails.
    if (const double* d = std::get_if<double>(&value))
        number = *d;
    else if (const std::int64_t* n = std::get_if<std::int64_t>(&value))
        number = double(*n);
    else
        return std::nullopt;
    const char conversion[] = {c, '\0'};
    return QString::asprintf(qPrintable(conversionText(p, conversion)), number);
}

} // namespace

QString formatChecked(const QString& format, const FormatArguments& arguments)
{
    QString result;
    int nextArgument = 0;
    for (qsizetype i = 0; i < format.size();) {
        if (format[i] != QLatin1Char('%')) {
            result += format[i++];
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == QLatin1Char('%')) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        const auto placeholder = readPlaceholder(format, i, nextArgument);
        // The index is never negative. An argument past the end, as for the second "%d" of "%d of
        // %d" with one argument, returns the format as it stands; unused arguments are not
        // checked.
        if (!placeholder || placeholder->argument >= int(arguments.size()))
            return format;
        const auto text = render(*placeholder, arguments[std::size_t(placeholder->argument)]);
        if (!text)
            return format;
        result += *text;
    }
    return result;
}

} // namespace tessarin
