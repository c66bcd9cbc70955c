#pragma once
// Strict conversion between bytes and text for the INI entry points. Qt's UTF-16 and UTF-32
// decoders accept odd byte counts, lone surrogates and code points above U+10FFFF, and
// QString::toUtf8() turns a lone surrogate into "?"; here each of those is a failure.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <string>

namespace tessarin::ini {

enum class TextEncoding {
    utf8,
    utf16BigEndian,
    utf16LittleEndian,
    utf32BigEndian,
    utf32LittleEndian,
    ascii,
    latin1,
};

// The code points of the bytes, or none when they are not valid text in the encoding. Nothing
// is skipped: a byte-order mark here is the character U+FEFF.
std::optional<std::u32string> decodeText(QByteArrayView bytes, TextEncoding encoding);

// The bytes of the text, or none when a character cannot be encoded (a lone surrogate, or a
// character outside ASCII or Latin-1). UTF-16 and UTF-32 start with a byte-order mark, so that
// detection reads them back whatever the first character is.
std::optional<QByteArray> encodeText(QStringView text, TextEncoding encoding);

} // namespace tessarin::ini
