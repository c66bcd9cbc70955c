#pragma once
// Reads a typed record from the bytes of an INI document. The front end INIDecoder parses the
// bytes (detected encoding, every reading option except key folding) and hands the table to
// the record's decode(). One Decoder per record level; keyed reads push their key on the
// decoder's shared coding path for the length of the read and pop it again on success and on
// failure alike, so a record that catches a failed read reads on at the right path.
#include "INICoding.h"
#include "INICodingErrors.h"
#include "INITable.h"

#include <QByteArrayView>

#include <memory>
#include <optional>
#include <variant>

namespace tessarin::ini {

class Decoder;
template <class R>
concept Decodable = requires(const Decoder& decoder) {
    { R::decode(decoder) } -> std::same_as<R>;
};

namespace detail {

// What a decoder reads: the root table, or a value of it (a section or a plain value).
using DecoderValue = std::variant<INITable, INIValue>;

struct DecoderState {
    DecoderValue container;
    CodingPath codingPath;
    std::shared_ptr<const UserInfo> userInfo;
    bool omitEmpty = false;
};

std::optional<INITable> asTable(const DecoderValue& value);
const INIValue* asPlainValue(const DecoderValue& value);
// The entry under the key text; keyNotFound (at the path, which ends with the key) when absent.
const INIValue& lookUp(const INITable& table, const CodingKey& key, const CodingPath& path);
bool isOmittedEmpty(const INIValue* value, bool omitEmpty);

bool toBool(const INIValue* value, const CodingPath& path);
QString toString(const INIValue* value, const CodingPath& path);
double toDouble(const INIValue* value, const CodingPath& path);
float toFloat(const INIValue* value, const CodingPath& path);
// The stored integer, unsigned first, as a value that T must hold exactly.
std::variant<quint64, qint64> storedInteger(const INIValue* value, const QString& type, const CodingPath& path);

template <Primitive T>
T convert(const INIValue* value, const CodingPath& path)
{
    if constexpr (std::same_as<T, bool>) {
        return toBool(value, path);
    } else if constexpr (std::same_as<T, QString>) {
        return toString(value, path);
    } else if constexpr (std::same_as<T, double>) {
        return toDouble(value, path);
    } else if constexpr (std::same_as<T, float>) {
        return toFloat(value, path);
    } else {
        const auto stored = storedInteger(value, typeName<T>(), path);
        return std::visit(
            [&path](auto integer) -> T {
                if (!std::in_range<T>(integer))
                    throw DecodingError::typeMismatch(typeName<T>(), path);
                return T(integer);
            },
            stored);
    }
}

} // namespace detail

class SingleValueDecodingContainer;
template <CodingKeys K>
class KeyedDecodingContainer;

class Decoder {
public:
    const CodingPath& codingPath() const { return m_state->codingPath; }
    const UserInfo& userInfo() const { return *m_state->userInfo; }

    // typeMismatch "No Table was found at path …" when the value is no table.
    template <CodingKeys K>
    KeyedDecodingContainer<K> container() const;
    SingleValueDecodingContainer singleValueContainer() const;
    // Always typeMismatch "Arrays are not supported by INI".
    [[noreturn]] void unkeyedContainer() const;

    // Fails with keyNotFound "INI does not support nesting more than 1 level" for a path of
    // more than one key; every decoder is made here, so the check guards every level.
    static Decoder make(detail::DecoderValue container, const CodingPath& path,
                        std::shared_ptr<const UserInfo> userInfo, bool omitEmpty);

private:
    explicit Decoder(std::shared_ptr<detail::DecoderState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::DecoderState> m_state;
};

template <CodingKeys K>
class KeyedDecodingContainer {
public:
    KeyedDecodingContainer(std::shared_ptr<detail::DecoderState> decoder, INITable table, CodingPath path)
        : m_decoder(std::move(decoder)), m_container(std::move(table)), m_codingPath(std::move(path)) {}

    const CodingPath& codingPath() const { return m_codingPath; }

    QList<K> allKeys() const
    {
        QList<K> keys;
        for (auto it = m_container.cbegin(); it != m_container.cend(); ++it) {
            if (const std::optional<K> key = keyFromText(it.key(), std::type_identity<K>{}))
                keys << *key;
        }
        return keys;
    }

    bool contains(K key) const { return m_container.contains(keyText(key)); }

    // True for a stored empty text when empty values are omitted; keyNotFound when absent.
    bool decodeNil(K key) const
    {
        detail::PathScope scope(m_decoder->codingPath, codingKey(key));
        return detail::isOmittedEmpty(&detail::lookUp(m_container, codingKey(key), m_decoder->codingPath),
                                      m_decoder->omitEmpty);
    }

    template <class T>
        requires Primitive<T> || Decodable<T>
    T decode(K key) const
    {
        detail::PathScope scope(m_decoder->codingPath, codingKey(key));
        const INIValue& value = detail::lookUp(m_container, codingKey(key), m_decoder->codingPath);
        if constexpr (Primitive<T>)
            return detail::convert<T>(&value, m_decoder->codingPath);
        else
            return T::decode(Decoder::make(value, m_decoder->codingPath, m_decoder->userInfo, m_decoder->omitEmpty));
    }

    // Nothing when the key is absent or its value counts as nil.
    template <class T>
        requires Primitive<T> || Decodable<T>
    std::optional<T> decodeIfPresent(K key) const
    {
        if (!contains(key) || decodeNil(key))
            return std::nullopt;
        return decode<T>(key);
    }

    // A keyed reader over the section under the key. Its own path, and the paths of its errors,
    // lack that key: it reads through this reader's decoder.
    template <CodingKeys K2>
    KeyedDecodingContainer<K2> nestedContainer(K key) const
    {
        std::optional<INITable> table;
        {
            detail::PathScope scope(m_decoder->codingPath, codingKey(key));
            table = detail::asTable(detail::lookUp(m_container, codingKey(key), m_decoder->codingPath));
            if (!table)
                throw DecodingError::valueNotFound(tableTypeName(), m_decoder->codingPath,
                                                   QStringLiteral("Expected Table value but found something else."));
        }
        return KeyedDecodingContainer<K2>(m_decoder, std::move(*table), m_decoder->codingPath);
    }

    [[noreturn]] void nestedUnkeyedContainer(K) const
    {
        throw DecodingError::typeMismatch(listTypeName(), m_codingPath, QStringLiteral("Arrays are not supported by INI"));
    }

    // A decoder over this reader's own table (with a key: at the path with that key).
    Decoder superDecoder() const
    {
        return Decoder::make(m_container, m_decoder->codingPath, m_decoder->userInfo, m_decoder->omitEmpty);
    }
    Decoder superDecoder(K key) const
    {
        detail::PathScope scope(m_decoder->codingPath, codingKey(key));
        return superDecoder();
    }

private:
    std::shared_ptr<detail::DecoderState> m_decoder; // shared with the decoder that made it
    INITable m_container;
    CodingPath m_codingPath;
};

class SingleValueDecodingContainer {
public:
    SingleValueDecodingContainer(std::shared_ptr<detail::DecoderState> decoder, CodingPath path)
        : m_decoder(std::move(decoder)), m_codingPath(std::move(path)) {}

    const CodingPath& codingPath() const { return m_codingPath; }
    bool decodeNil() const { return detail::isOmittedEmpty(detail::asPlainValue(m_decoder->container), m_decoder->omitEmpty); }

    template <class T>
        requires Primitive<T> || Decodable<T>
    T decode() const
    {
        if constexpr (Primitive<T>)
            return detail::convert<T>(detail::asPlainValue(m_decoder->container), m_decoder->codingPath);
        else
            return T::decode(Decoder::make(m_decoder->container, m_decoder->codingPath, m_decoder->userInfo,
                                           m_decoder->omitEmpty));
    }

private:
    std::shared_ptr<detail::DecoderState> m_decoder;
    CodingPath m_codingPath;
};

template <CodingKeys K>
KeyedDecodingContainer<K> Decoder::container() const
{
    std::optional<INITable> table = detail::asTable(m_state->container);
    if (!table)
        throw DecodingError::typeMismatch(tableTypeName(), m_state->codingPath);
    return KeyedDecodingContainer<K>(m_state, std::move(*table), m_state->codingPath);
}

class INIDecoder {
public:
    // No default: every caller says whether a stored empty text counts as absent.
    explicit INIDecoder(bool omitEmptyValues) : omitEmptyValues(omitEmptyValues) {}

    bool omitEmptyValues;
    UserInfo userInfo;

    // Raises the SerializationError of unreadable bytes or broken grammar unchanged, and the
    // DecodingError of the record's reads.
    template <class R>
        requires Decodable<R> || Primitive<R>
    R decode(QByteArrayView data) const
    {
        const Decoder root = rootDecoder(data);
        if constexpr (Primitive<R>)
            return root.singleValueContainer().decode<R>();
        else
            return R::decode(root);
    }

private:
    Decoder rootDecoder(QByteArrayView data) const;
};

} // namespace tessarin::ini
