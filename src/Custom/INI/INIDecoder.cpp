/*
 * Supplies the helpers behind Decoder and its containers, and the root step of the front end.
 * rootDecoder parses the bytes into a table and wraps it with Decoder::make. Containers then find
 * entries with lookUp, turn sections into tables with asTable and convert plain values with the
 * to… functions. Each of these throws a DecodingError at the current path when the stored kind
 * differs.
 */
#include "INIDecoder.h"

#include "INISerialization.h"

#include <cfloat>
#include <cmath>

namespace tessarin::ini::detail {

namespace {

QString expectedMessage(const QString& type)
{
    return QStringLiteral("Expected ") + type + QStringLiteral(" value but found something else.");
}

template <class T>
const T* plain(const INIValue* value)
{
    return value ? std::get_if<T>(value) : nullptr;
}

} // namespace

std::optional<INITable> asTable(const DecoderValue& value)
{
    // The root is already a table. A section is copied entry by entry into a table of plain
    // values, and any other value gives nothing.
    if (const auto* root = std::get_if<INITable>(&value))
        return *root;
    const auto* section = std::get_if<INISection>(&std::get<INIValue>(value));
    if (!section)
        return std::nullopt;
    INITable table;
    for (auto it = section->cbegin(); it != section->cend(); ++it)
        table.insert(it.key(), std::visit([](const auto& v) { return INIValue(v); }, it.value()));
    return table;
}

const INIValue* asPlainValue(const DecoderValue& value)
{
    return std::get_if<INIValue>(&value);
}

const INIValue& lookUp(const INITable& table, const CodingKey& key, const CodingPath& path)
{
    const auto found = table.constFind(key.stringValue);
    if (found == table.constEnd()) {
        throw DecodingError::keyNotFound(key, path,
                                         QStringLiteral("No value associated with key %1 (\"%2\").")
                                             .arg(key.stringValue, key.stringValue));
    }
    return *found;
}

bool isOmittedEmpty(const INIValue* value, bool omitEmpty)
{
    // Only a stored text counts. A missing value or another kind is never nil, and with omitEmpty
    // off no value is nil.
    const QString* text = plain<QString>(value);
    return omitEmpty && text && text->isEmpty();
}

bool toBool(const INIValue* value, const CodingPath& path)
{
    if (const bool* b = plain<bool>(value))
        return *b;
    // A wrong kind raises valueNotFound here and in toString, while the number reads raise
    // typeMismatch.
    throw DecodingError::valueNotFound(typeName<bool>(), path, expectedMessage(typeName<bool>()));
}

QString toString(const INIValue* value, const CodingPath& path)
{
    if (const QString* text = plain<QString>(value))
        return *text;
    throw DecodingError::valueNotFound(typeName<QString>(), path, expectedMessage(typeName<QString>()));
}

double toDouble(const INIValue* value, const CodingPath& path)
{
    if (const double* d = plain<double>(value))
        return *d;
    throw DecodingError::typeMismatch(typeName<double>(), path);
}

float toFloat(const INIValue* value, const CodingPath& path)
{
    const double* d = plain<double>(value);
    if (!d)
        throw DecodingError::typeMismatch(typeName<float>(), path);
    // Converting a double beyond the float range is undefined; round to nearest by hand there.
    // Values from FLT_MAX plus half its last step on round to infinity.
    const double halfwayPastLargest = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // Between FLT_MAX and the halfway bound the value rounds down to FLT_MAX. From the bound on it
    // rounds to infinity, with the sign kept.
    if (std::isnan(*d) || std::fabs(*d) <= double(FLT_MAX))
        return float(*d);
    const float magnitude = std::fabs(*d) >= halfwayPastLargest ? INFINITY : FLT_MAX;
    return std::signbit(*d) ? -magnitude : magnitude;
}

std::variant<quint64, qint64> storedInteger(const INIValue* value, const QString& type, const CodingPath& path)
{
    // The caller checks the range: a stored unsigned 300 read as Int8 fails, and 100 passes.
    if (const quint64* u = plain<quint64>(value))
        return *u;
    if (const qint64* s = plain<qint64>(value))
        return *s;
    throw DecodingError::typeMismatch(type, path);
}

} // namespace tessarin::ini::detail

namespace tessarin::ini {

Decoder Decoder::make(detail::DecoderValue container, const CodingPath& path,
                      std::shared_ptr<const UserInfo> userInfo, bool omitEmpty)
{
    // The root has an empty path and a section has one key, so a record read inside a section, at
    // two keys, fails here.
    if (path.size() > 1)
        throw DecodingError::keyNotFound(path.last(), path, QStringLiteral("INI does not support nesting more than 1 level"));
    return Decoder(std::make_shared<detail::DecoderState>(
        detail::DecoderState{std::move(container), path, std::move(userInfo), omitEmpty}));
}

SingleValueDecodingContainer Decoder::singleValueContainer() const
{
    return SingleValueDecodingContainer(m_state, m_state->codingPath);
}

void Decoder::unkeyedContainer() const
{
    throw DecodingError::typeMismatch(listTypeName(), m_state->codingPath, QStringLiteral("Arrays are not supported by INI"));
}

Decoder INIDecoder::rootDecoder(QByteArrayView data) const
{
    INITable table = INISerialization::iniObject(data, std::nullopt, ReadingOptions(0x1CF));
    // The user info is copied once into a shared pointer, which every decoder made from this root
    // passes on.
    return Decoder::make(std::move(table), {}, std::make_shared<const UserInfo>(userInfo), omitEmptyValues);
}

} // namespace tessarin::ini
