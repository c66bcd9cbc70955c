/*
 * Converts strictly between bytes and code points in seven encodings. decodeText dispatches to one
 * decoder per encoding, and each returns none on malformed input rather than substituting
 * characters. encodeText first splits the QString into code points, failing on a lone surrogate.
 * It then writes a byte-order mark for UTF-16 and UTF-32 and appends each code point in the target
 * form, failing on characters that ASCII or Latin-1 cannot hold.
 */
#include "INITextEncoding.h"

namespace tessarin::ini {

namespace {

constexpr char32_t largestCodePoint = 0x10FFFF;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::optional<std::u32string> decodeUtf8(QByteArrayView bytes)
{
    std::u32string text;
    // One code point never takes less than one byte, so the byte count bounds the result size.
    text.reserve(std::size_t(bytes.size()));
    const auto byte = [&bytes](qsizetype i) { return quint8(bytes[i]); };
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 lead = byte(i);
        int length = 0;
        char32_t c = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            text.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead byte's high bits give the sequence length. smallest is the least value that
            // needs that length: C0 80 decodes to 0, below 0x80, and is rejected as overlong.
            length = 2, c = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            // Leads F5 to F7 pass this test but yield values above 0x10FFFF, which the range check
            // below rejects.
            length = 4, c = lead & 0x07, smallest = 0x10000;
        } else {
            return std::nullopt; // a continuation byte or F8..FF as a lead
        }
        if (i + length > bytes.size())
            return std::nullopt; // truncated final sequence
        for (int k = 1; k < length; ++k) {
            const quint8 next = byte(i + k);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds six bits. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (c < smallest || isSurrogate(c) || c > largestCodePoint)
            return std::nullopt;
        text.push_back(c);
        i += length;
    }
    return text;
}

std::optional<std::u32string> decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto unit = [&](qsizetype i) -> char32_t {
        const quint8 a = quint8(bytes[2 * i]);
        const quint8 b = quint8(bytes[2 * i + 1]);
        // Big-endian puts the first byte in the high half, so FE FF reads as 0xFEFF and
        // little-endian reads it as 0xFFFE.
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    std::u32string text;
    const qsizetype units = bytes.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        if (!isSurrogate(u)) {
            text.push_back(u);
            continue;
        }
        // High surrogates are D800 to DBFF and must be followed by a low one.
        if (u >= 0xDC00 || i + 1 >= units)
            return std::nullopt; // a lone low surrogate, or a high one at the end
        const char32_t low = unit(i + 1);
        if (low < 0xDC00 || low > 0xDFFF)
            return std::nullopt;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        text.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
    }
    return text;
}

std::optional<std::u32string> decodeUtf32(QByteArrayView bytes, bool bigEndian)
{
    if (bytes.size() % 4 != 0)
        return std::nullopt;
    std::u32string text;
    text.reserve(std::size_t(bytes.size() / 4));
    for (qsizetype i = 0; i < bytes.size(); i += 4) {
        char32_t c = 0;
        for (int k = 0; k < 4; ++k) {
            // Bytes are taken most significant first: indices 0 to 3 for big-endian, 3 down to 0
            // for little-endian.
            const quint8 b = quint8(bytes[i + (bigEndian ? k : 3 - k)]);
            c = (c << 8) | b;
        }
        if (isSurrogate(c) || c > largestCodePoint)
            return std::nullopt;
        text.push_back(c);
    }
    return text;
}

// Each byte is its own code point. largest is 0x7F for ASCII, so 0xE9 fails there, and 0xFF for
// Latin-1, where every byte passes.
std::optional<std::u32string> decodeSingleByte(QByteArrayView bytes, char32_t largest)
{
    std::u32string text;
    text.reserve(std::size_t(bytes.size()));
    for (const char b : bytes) {
        const char32_t c = quint8(b);
        if (c > largest)
            return std::nullopt;
        text.push_back(c);
    }
    return text;
}

// The code points of a QString, or none when it holds a lone surrogate.
std::optional<std::u32string> codePointsOf(QStringView text)
{
    std::u32string points;
    points.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (!isSurrogate(u)) {
            points.push_back(u);
            continue;
        }
        // A high surrogate needs a low one right after it, or the text cannot be encoded.
        if (u >= 0xDC00 || i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
            return std::nullopt;
        points.push_back(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
        ++i;
    }
    return points;
}

// No range or surrogate check is made here, since the input comes from codePointsOf and stays
// within U+10FFFF without lone surrogates. For example, 0x20AC produces E2 82 AC.
void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6))).append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12))).append(char(0x80 | ((c >> 6) & 0x3F))).append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18))).append(char(0x80 | ((c >> 12) & 0x3F)))
            .append(char(0x80 | ((c >> 6) & 0x3F))).append(char(0x80 | (c & 0x3F)));
    }
}

// Writes the low bytes of value in the chosen order. 0xFEFF with two bytes gives FE FF big-endian
// and FF FE little-endian.
void appendUnit(QByteArray& out, quint32 value, int bytes, bool bigEndian)
{
    for (int k = 0; k < bytes; ++k) {
        const int shift = 8 * (bigEndian ? bytes - 1 - k : k);
        out.append(char((value >> shift) & 0xFF));
    }
}

void appendUtf16(QByteArray& out, char32_t c, bool bigEndian)
{
    if (c < 0x10000) {
        appendUnit(out, c, 2, bigEndian);
        return;
    }
    // Code points from U+10000 on need a surrogate pair, each half written as its own unit.
    appendUnit(out, QChar::highSurrogate(c), 2, bigEndian);
    appendUnit(out, QChar::lowSurrogate(c), 2, bigEndian);
}

} // namespace

std::optional<std::u32string> decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::utf8: return decodeUtf8(bytes);
    case TextEncoding::utf16BigEndian: return decodeUtf16(bytes, true);
    case TextEncoding::utf16LittleEndian: return decodeUtf16(bytes, false);
    case TextEncoding::utf32BigEndian: return decodeUtf32(bytes, true);
    case TextEncoding::utf32LittleEndian: return decodeUtf32(bytes, false);
    case TextEncoding::ascii: return decodeSingleByte(bytes, 0x7F);
    case TextEncoding::latin1: return decodeSingleByte(bytes, 0xFF);
    }
    // Reached only by a value outside the enumerators.
    return std::nullopt;
}

std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding)
{
    const std::optional<std::u32string> points = codePointsOf(text);
    if (!points)
        return std::nullopt;
    QByteArray out;
    // Computed once for all characters; it is false, and unused, for the single-width encodings.
    const bool bigEndian = encoding == TextEncoding::utf16BigEndian || encoding == TextEncoding::utf32BigEndian;
    switch (encoding) {
    case TextEncoding::utf16BigEndian:
    case TextEncoding::utf16LittleEndian:
        // The mark is written even for empty text, so "" in UTF-16 yields two bytes.
        appendUnit(out, 0xFEFF, 2, bigEndian);
        break;
    case TextEncoding::utf32BigEndian:
    case TextEncoding::utf32LittleEndian:
        appendUnit(out, 0xFEFF, 4, bigEndian);
        break;
    default:
        break;
    }
    for (const char32_t c : *points) {
        switch (encoding) {
        case TextEncoding::utf8: appendUtf8(out, c); break;
        case TextEncoding::utf16BigEndian:
        case TextEncoding::utf16LittleEndian: appendUtf16(out, c, bigEndian); break;
        case TextEncoding::utf32BigEndian:
        case TextEncoding::utf32LittleEndian: appendUnit(out, c, 4, bigEndian); break;
        case TextEncoding::ascii:
        case TextEncoding::latin1:
            // The whole result is dropped at the first character past the limit, so U+00E9 fails
            // in ASCII but passes in Latin-1.
            if (c > (encoding == TextEncoding::ascii ? 0x7Fu : 0xFFu))
                return std::nullopt;
            out.append(char(c));
            break;
        }
    }
    return out;
}

} // namespace tessarin::ini
