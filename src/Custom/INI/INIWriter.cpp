/*
 * Renders a table as INI text. writeIniObject walks a QVariantHash in sorted key order, and
 * writeEncodedDocument walks encoded entries in their given order. Both split plain values into
 * top lines and nested tables into "[name]" blocks, and document() joins the top lines before the
 * sections. Keys and section names are checked against the reader's classification so the output
 * reads back. A table below a section raises nestedTooDeep. primitiveText formats each value to
 * match what the tokenizer will classify it as.
 */
#include "INIWriter.h"

#include "INIWords.h"
#include "SerializationError.h"

#include <QVariantMap>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tessarin::ini {

namespace {

using Error = SerializationError::Kind;

bool holdsLineBreak(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isLineBreak(c.unicode()); });
}

bool isSectionValue(const QVariant& value)
{
    // Both hash and map values count as sections; a map is converted to a hash at 963.
    return value.typeId() == QMetaType::QVariantHash || value.typeId() == QMetaType::QVariantMap;
}

QVariantHash sectionTable(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        return QVariantHash(map.cbegin(), map.cend());
    }
    return value.toHash();
}

QStringList sortedKeys(const QVariantHash& table)
{
    // Sorting makes the output independent of hash seeding. The order is by UTF-16 unit, so "B"
    // precedes "a".
    QStringList keys = table.keys();
    keys.sort();
    return keys;
}

// The plain value kinds of a table, as the encoder would have stored them.
std::optional<EncodedPrimitive> primitiveOf(const QVariant& value)
{
    // Each integer keeps its width and sign. Any type not listed yields none and, in
    // writeKeyValueLine, unsupportedType.
    switch (value.typeId()) {
    case QMetaType::UChar: return quint8(value.value<uchar>());
    case QMetaType::UShort: return quint16(value.value<ushort>());
    case QMetaType::UInt: return quint32(value.value<uint>());
    case QMetaType::ULong: return quint64(value.value<ulong>());
    case QMetaType::ULongLong: return quint64(value.value<qulonglong>());
    case QMetaType::SChar: return qint8(value.value<signed char>());
    case QMetaType::Char: return qint8(value.value<char>());
    case QMetaType::Short: return qint16(value.value<short>());
    case QMetaType::Int: return qint32(value.value<int>());
    case QMetaType::Long: return qint64(value.value<long>());
    case QMetaType::LongLong: return qint64(value.value<qlonglong>());
    case QMetaType::Float: return value.value<float>();
    case QMetaType::Double: return value.value<double>();
    case QMetaType::QString: return value.value<QString>();
    case QMetaType::Bool: return value.value<bool>();
    default: return std::nullopt;
    }
}

template <class F>
QString shortestText(F value)
{
    // These spellings are the ones strtod reads back, so they return as decimals.
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char buffer[64];
    const F magnitude = std::fabs(value);
    // Plain digits for everyday magnitudes, an exponent for the very small and very large.
    const auto format = magnitude == 0 || (magnitude >= F(1e-4) && magnitude < F(1e16)) ? std::chars_format::fixed
                                                                                         : std::chars_format::scientific;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // 2.0 prints as "2" and gains ".0", so it reads back as a decimal rather than an integer.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString keyPath(const QString& key, const std::optional<QString>& section)
{
    // Gives "section.key" for error messages, or the bare key at top level.
    return section ? *section + QLatin1Char('.') + key : key;
}

QString INIWriter::floatingPointText(double value) { return shortestText(value); }
QString INIWriter::floatingPointText(float value) { return shortestText(value); }

QString INIWriter::document(const QStringList& topLines, const QStringList& sectionBlocks)
{
    QString text;
    // Each part ends with a newline, and an empty table yields empty text. The section blocks
    // follow one another with no blank line between them.
    if (!topLines.isEmpty())
        text += topLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (!sectionBlocks.isEmpty())
        text += sectionBlocks.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return text;
}

QString INIWriter::writeEncodedDocument(const EncodedEntries& entries) const
{
    QStringList topLines;
    QStringList sectionBlocks;
    for (const EncodedEntry& entry : entries) {
        // Entries keep their given order. Entry values that are themselves entries become
        // sections.
        if (const auto* section = std::get_if<EncodedEntries>(&entry.value))
            sectionBlocks << writeSectionPairs(*section, entry.key);
        else
            topLines << writeKeyValueLine(entry.value, entry.key, std::nullopt);
    }
    return document(topLines, sectionBlocks);
}

QString INIWriter::writeIniObject(const QVariantHash& table) const
{
    QStringList topLines;
    QStringList sectionBlocks;
    for (const QString& key : sortedKeys(table)) {
        const QVariant& value = table[key];
        if (isSectionValue(value)) {
            // This path adds the "[name]" header itself, while writeSectionPairs adds its own. A
            // section with no keys gives "[name]\n" and so, after document(), a blank line.
            const QStringList lines = writeSectionDictionary(sectionTable(value), key);
            sectionBlocks << QLatin1Char('[') + key + QStringLiteral("]\n") + lines.join(QLatin1Char('\n'));
        } else {
            topLines << writeKeyValueLine(value, key, std::nullopt);
        }
    }
    return document(topLines, sectionBlocks);
}

QString INIWriter::writeSectionPairs(const EncodedEntries& entries, const QString& name) const
{
    // The name is checked before any key, so a bad name is reported first.
    validateSectionName(name);
    QStringList lines;
    for (const EncodedEntry& entry : entries)
        lines << writeKeyValueLine(entry.value, entry.key, name);
    return QLatin1Char('[') + name + QStringLiteral("]\n") + lines.join(QLatin1Char('\n'));
}

QStringList INIWriter::writeSectionDictionary(const QVariantHash& table, const QString& name) const
{
    validateSectionName(name);
    QStringList lines;
    for (const QString& key : sortedKeys(table))
        lines << writeKeyValueLine(table[key], key, name);
    return lines;
}

QString INIWriter::writeKeyValueLine(const std::variant<EncodedPrimitive, EncodedEntries>& value, const QString& key,
                                     const std::optional<QString>& section) const
{
    // The key is checked before the value, so a bad key is reported ahead of a nested value.
    const QString validKey = validateKey(key, section);
    const auto* primitive = std::get_if<EncodedPrimitive>(&value);
    // Sections are split off at top level, so entries reaching this point sit below a section.
    if (!primitive)
        throw SerializationError::atKeyPath(Error::nestedTooDeep, keyPath(key, section));
    return validKey + QStringLiteral(" = ") + primitiveText(*primitive, keyPath(key, section));
}

QString INIWriter::writeKeyValueLine(const QVariant& value, const QString& key,
                                     const std::optional<QString>& section) const
{
    const QString validKey = validateKey(key, section);
    if (isSectionValue(value))
        throw SerializationError::atKeyPath(Error::nestedTooDeep, keyPath(key, section));
    const std::optional<EncodedPrimitive> primitive = primitiveOf(value);
    if (!primitive) {
        // typeName is null for an invalid QVariant.
        const char* type = value.typeName();
        throw SerializationError::unsupportedType(keyPath(key, section),
                                                  type ? QString::fromLatin1(type) : QStringLiteral("Invalid"));
    }
    return validKey + QStringLiteral(" = ") + primitiveText(*primitive, keyPath(key, section));
}

QString INIWriter::validateKey(const QString& key, const std::optional<QString>& section) const
{
    // The reader takes a key only as an identifier: not empty, and not a number or truth word.
    if (classifyBareWord(key) != TokenKind::identifier)
        throw SerializationError::atKeyPath(Error::invalidIdentifier, keyPath(key, section));
    return key;
}

QString INIWriter::validateSectionName(const QString& name) const
{
    if (classifyBareWord(name) != TokenKind::identifier)
        throw SerializationError::atKeyPath(Error::invalidIdentifier, name);
    return name;
}

QString INIWriter::quoteStringValue(const QString& text) const
{
    // Identifiers stay bare. Anything else is double-quoted with the two escapes the tokenizer
    // resolves, so "1" stays a string, and a"b becomes "a\"b".
    if (text.isEmpty() || classifyBareWord(text) == TokenKind::identifier)
        return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString INIWriter::primitiveText(const EncodedPrimitive& value, const QString& path) const
{
    return std::visit(
        [this, &path](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? QStringLiteral("true") : QStringLiteral("false");
            } else if constexpr (std::is_same_v<T, QString>) {
                // Quoted strings cannot span lines, so such text cannot be written.
                if (holdsLineBreak(v))
                    throw SerializationError::unsupportedType(path, QStringLiteral("String with line break"));
                return quoteStringValue(v);
            } else if constexpr (std::is_floating_point_v<T>) {
                // The float overload formats with float's shortest digits, so 0.1f gives "0.1"
                // rather than the longer expansion of the widened double.
                return floatingPointText(v);
            } else {
                // Widened first: an 8-bit integer must print as digits, never as a character.
                if constexpr (std::is_signed_v<T>)
                    return QString::number(qint64(v));
                else
                    return QString::number(quint64(v));
            }
        },
        value);
}

} // namespace tessarin::ini
