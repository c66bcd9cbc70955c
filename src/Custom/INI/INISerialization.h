#pragma once
// The byte-level front door of the INI codec: bytes to a parsed table, with the text encoding
// detected from a byte-order mark or the pattern of zero bytes when none is named, and a table
// back to bytes through the writer.
#include "INIOptions.h"
#include "INITable.h"
#include "INITextEncoding.h"
#include "SerializationError.h"

#include <QByteArray>
#include <QVariantHash>

#include <optional>

namespace tessarin::ini {

class INISerialization {
public:
    using ReadingOptions = ini::ReadingOptions;
    using WritingOptions = ini::WritingOptions;
    using SerializationError = ini::SerializationError;

    INISerialization() = delete;

    // Raises encodingError for bytes that are not text in the named or detected encoding, and
    // the parser's errors unchanged.
    static INITable iniObject(QByteArrayView data, std::optional<TextEncoding> encoding = std::nullopt,
                              ReadingOptions options = {});
    // Raises the writer's errors unchanged, and encodingError for a character the encoding
    // cannot hold. The options are ignored.
    static QByteArray data(const QVariantHash& iniObject, TextEncoding encoding = TextEncoding::utf8,
                           WritingOptions options = {});

    struct DetectedEncoding {
        TextEncoding encoding;
        qsizetype skip; // bytes of the byte-order mark
        friend bool operator==(const DetectedEncoding&, const DetectedEncoding&) = default;
    };
    // Public only so that its table can be tested directly; iniObject is its one caller.
    static DetectedEncoding _detectUnicodeEncoding(const char* bytes, qsizetype length);
};

} // namespace tessarin::ini
