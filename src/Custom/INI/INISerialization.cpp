/*
 * Turns bytes into a parsed INI table, and a table back into bytes. When reading with no named
 * encoding, it guesses one from a byte-order mark or the pattern of zero bytes and drops only that
 * mark. It then decodes strictly to code points and hands them to INIParser::parse. Writing
 * renders the hash with INIWriter and encodes the resulting text strictly. In both directions a
 * failed conversion raises encodingError.
 */
#include "INISerialization.h"

#include "INIParser.h"
#include "INIWriter.h"

namespace tessarin::ini {

INITable INISerialization::iniObject(QByteArrayView data, std::optional<TextEncoding> encoding, ReadingOptions options)
{
    // skip stays 0 when an encoding is named, so a byte-order mark in the data is then decoded as
    // the character U+FEFF.
    qsizetype skip = 0;
    if (!encoding) {
        const DetectedEncoding detected = _detectUnicodeEncoding(data.data(), data.size());
        encoding = detected.encoding;
        skip = detected.skip;
    }
    // With no named encoding, EF BB BF 61 detects as UTF-8 with skip 3, so only the byte 61 is
    // decoded, giving "a".
    std::optional<std::u32string> text = decodeText(data.sliced(skip), *encoding);
    if (!text)
        throw SerializationError::encodingError();
    return INIParser::parse(std::move(*text), options);
}

QByteArray INISerialization::data(const QVariantHash& iniObject, TextEncoding encoding, WritingOptions)
{
    const QString text = INIWriter().writeIniObject(iniObject);
    std::optional<QByteArray> bytes = encodeText(text, encoding);
    if (!bytes)
        throw SerializationError::encodingError();
    return *bytes;
}

INISerialization::DetectedEncoding INISerialization::_detectUnicodeEncoding(const char* bytes, qsizetype length)
{
    using E = TextEncoding;
    // Fewer than two bytes can hold no mark or zero pattern, so empty or one-byte input is read as
    // UTF-8.
    if (length < 2)
        return {E::utf8, 0};
    const auto b = [bytes](int i) { return quint8(bytes[i]); };
    if (length >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF)
        return {E::utf8, 3};
    if (length >= 4 && b(0) == 0x00 && b(1) == 0x00 && b(2) == 0xFE && b(3) == 0xFF)
        return {E::utf32BigEndian, 4};
    // Must precede the UTF-16 little-endian test, since FF FE 00 00 also starts with FF FE.
    if (length >= 4 && b(0) == 0xFF && b(1) == 0xFE && b(2) == 0x00 && b(3) == 0x00)
        return {E::utf32LittleEndian, 4};
    if (b(0) == 0xFF && b(1) == 0xFE)
        return {E::utf16LittleEndian, 2};
    if (b(0) == 0xFE && b(1) == 0xFF)
        return {E::utf16BigEndian, 2};
    // Without a mark, zeros reveal the unit width when the text starts with ASCII characters. "a"
    // gives 00 00 00 61 in UTF-32 big-endian, 61 00 00 00 little-endian, and 00 61 or 61 00 in
    // UTF-16.
    if (length >= 4) {
        if (b(0) == 0 && b(1) == 0 && b(2) == 0)
            return {E::utf32BigEndian, 0};
        if (b(1) == 0 && b(2) == 0 && b(3) == 0)
            return {E::utf32LittleEndian, 0};
        if (b(0) == 0 && b(2) == 0)
            return {E::utf16BigEndian, 0};
        if (b(1) == 0 && b(3) == 0)
            return {E::utf16LittleEndian, 0};
        return {E::utf8, 0};
    }
    // Two or three bytes can only show a 16-bit pattern.
    if (b(0) == 0)
        return {E::utf16BigEndian, 0};
    if (b(1) == 0)
        return {E::utf16LittleEndian, 0};
    return {E::utf8, 0};
}

} // namespace tessarin::ini
