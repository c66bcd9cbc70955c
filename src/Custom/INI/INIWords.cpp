/*
 * Defines the character classes and reads bare words. classifyBareWord tests truth words first,
 * then integers, then decimals, then identifiers, and the first match wins. So "yes" is bareTrue,
 * "7" unsignedInteger, "-7" signedInteger, "1.5" decimal and "key" identifier. Integers go through
 * integerForm and from_chars; decimals go through strtod_l in a C locale created once.
 * toCodePoints and fromCodePoints convert between QString and UTF-32 for the tokenizer.
 */
#include "INIWords.h"

#include <QChar>
#include <QList>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace tessarin::ini {

bool isWhitespace(char32_t c)
{
    // TAB is a control character rather than Zs, so it is added by hand.
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

bool isLineBreak(char32_t c)
{
    switch (c) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isWordTerminator(char32_t c)
{
    return c == U'[' || c == U']' || c == U'=' || isWhitespace(c) || isLineBreak(c);
}

bool isIdentifierCharacter(char32_t c)
{
    // "_" and "-" are punctuation categories, so they are allowed by name.
    if (c == U'_' || c == U'-')
        return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier: case QChar::Letter_Other:
    case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit: case QChar::Number_Letter: case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

namespace {

bool equalsIgnoringCase(std::u32string_view word, QLatin1StringView truthWord)
{
    // Case folding never turns more than one code point into one of these words' letters, so
    // only words of a few code points need the comparison.
    if (word.empty() || word.size() > 6)
        return false;
    // A case-insensitive compare, so "TRUE", "Yes" and "oN" all match.
    return fromCodePoints(word).compare(truthWord, Qt::CaseInsensitive) == 0;
}

bool isTruthWord(std::u32string_view word, std::initializer_list<QLatin1StringView> words)
{
    for (const QLatin1StringView candidate : words) {
        if (equalsIgnoringCase(word, candidate))
            return true;
    }
    return false;
}

struct IntegerForm {
    bool negative = false;
    std::optional<quint64> magnitude; // none when the digits exceed 64 bits
};

// An optional sign followed by one or more ASCII digits.
std::optional<IntegerForm> integerForm(std::u32string_view word)
{
    IntegerForm form;
    // A sign alone, "+" or "-", leaves nothing and fails below.
    if (!word.empty() && (word.front() == U'+' || word.front() == U'-')) {
        form.negative = word.front() == U'-';
        word.remove_prefix(1);
    }
    if (word.empty())
        return std::nullopt;
    std::string digits;
    digits.reserve(word.size());
    for (const char32_t c : word) {
        if (c < U'0' || c > U'9')
            return std::nullopt;
        // Only ASCII digits reach this point, so narrowing to char is exact.
        digits.push_back(static_cast<char>(c));
    }
    quint64 value = 0;
    // Leading zeros are accepted. 18446744073709551616 (2^64) overflows, which leaves magnitude
    // empty while the form itself still counts.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc() && end == digits.data() + digits.size())
        form.magnitude = value;
    return form;
}

locale_t cLocale()
{
    // Created on first use and kept. It can be null if newlocale fails, which decimalValue checks.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

std::optional<quint64> unsignedIntegerValue(std::u32string_view word)
{
    const auto form = integerForm(word);
    if (!form || !form->magnitude)
        return std::nullopt;
    // "-0" counts as unsigned 0. Because classifyBareWord tests unsigned first, "-0" is an
    // unsignedInteger.
    if (form->negative && *form->magnitude != 0)
        return std::nullopt;
    return *form->magnitude;
}

std::optional<qint64> signedIntegerValue(std::u32string_view word)
{
    const auto form = integerForm(word);
    if (!form || !form->magnitude)
        return std::nullopt;
    const quint64 magnitude = *form->magnitude;
    constexpr quint64 largest = std::numeric_limits<qint64>::max();
    if (!form->negative)
        return magnitude <= largest ? std::optional<qint64>(qint64(magnitude)) : std::nullopt;
    // -9223372036854775808 has magnitude max + 1, which cannot be negated as a qint64, so the
    // minimum is returned directly.
    if (magnitude == largest + 1)
        return std::numeric_limits<qint64>::min();
    return magnitude <= largest ? std::optional<qint64>(-qint64(magnitude)) : std::nullopt;
}

std::optional<double> decimalValue(std::u32string_view word)
{
    std::string ascii;
    ascii.reserve(word.size());
    for (const char32_t c : word) {
        // strtod reads ASCII only, and a NUL would end the C string early.
        if (c == 0 || c > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    if (ascii.empty() || cLocale() == locale_t(nullptr))
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(ascii.c_str(), &end, cLocale());
    // strtod must consume the whole word, so "1.5x" fails. Its syntax also takes "inf", "nan",
    // "1e5" and hex, so "0x10" is not an integer but reads as decimal 16.0.
    if (end != ascii.c_str() + ascii.size())
        return std::nullopt;
    return value;
}

TokenKind classifyBareWord(std::u32string_view word)
{
    using namespace Qt::Literals::StringLiterals;
    if (isTruthWord(word, {"true"_L1, "yes"_L1, "on"_L1}))
        return TokenKind::bareTrue;
    if (isTruthWord(word, {"false"_L1, "no"_L1, "off"_L1}))
        return TokenKind::bareFalse;
    if (unsignedIntegerValue(word))
        return TokenKind::unsignedInteger;
    if (signedIntegerValue(word))
        return TokenKind::signedInteger;
    if (decimalValue(word))
        return TokenKind::decimal;
    // Every test above fails for an empty word, so it lands here.
    if (word.empty())
        return TokenKind::text;
    // Every character must qualify: "a.b" is text, because "." is punctuation.
    for (const char32_t c : word) {
        if (!isIdentifierCharacter(c))
            return TokenKind::text;
    }
    return TokenKind::identifier;
}

TokenKind classifyBareWord(const QString& word)
{
    return classifyBareWord(toCodePoints(word));
}

std::u32string toCodePoints(const QString& text)
{
    const QList<uint> units = text.toUcs4();
    return std::u32string(units.begin(), units.end());
}

QString fromCodePoints(std::u32string_view text)
{
    // By hand: QString::fromUcs4 reads a leading U+FEFF as a byte-order mark and drops it,
    // and here it is a character like any other.
    QString result;
    result.reserve(qsizetype(text.size()));
    for (const char32_t c : text) {
        // Values past U+10FFFF become U+FFFD. Surrogate values are appended as a single unit.
        if (QChar::requiresSurrogates(c) && c <= 0x10FFFF) {
            result.append(QChar(QChar::highSurrogate(c)));
            result.append(QChar(QChar::lowSurrogate(c)));
        } else if (c > 0x10FFFF) {
            result.append(QChar(QChar::ReplacementCharacter));
        } else {
            result.append(QChar(char16_t(c)));
        }
    }
    return result;
}

} // namespace tessarin::ini
