#pragma once
// Writes a typed record as the UTF-8 bytes of an INI document. Every value written is placed
// by its coding path into one ordered entry store: one key is a root entry, two keys an entry
// of the section named by the first, anything else invalidValue. There is no list writer, so a
// record with a list field does not compile. Keyed writes push their key on the encoder's path
// for the length of the write and pop it on success and on failure alike.
#include "INICoding.h"
#include "INICodingErrors.h"
#include "INIEntries.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace tessarin::ini {

class Encoder;
template <class R>
concept Encodable = requires(const R& record, Encoder& encoder) { record.encode(encoder); };

namespace detail {

// The ordered entry list of one encode call, shared by all its encoders and writers.
struct PartiallyEncodedData {
    EncodedEntries data;

    void storeValue(EncodedPrimitive value, const CodingPath& path);
    // The first section entry of that name; a plain entry of the name is passed over.
    EncodedEntries* sectionEntry(const QString& name);
};

struct EncoderState {
    std::shared_ptr<PartiallyEncodedData> result;
    CodingPath codingPath;
    std::shared_ptr<const UserInfo> userInfo;
};

template <Primitive T>
EncodedPrimitive encodedPrimitive(const T& value)
{
    if constexpr (std::same_as<T, bool> || std::same_as<T, QString> || std::same_as<T, double> || std::same_as<T, float>)
        return value;
    else if constexpr (std::is_signed_v<T>)
        return std::conditional_t<sizeof(T) == 1, qint8,
               std::conditional_t<sizeof(T) == 2, qint16, std::conditional_t<sizeof(T) == 4, qint32, qint64>>>(value);
    else
        return std::conditional_t<sizeof(T) == 1, quint8,
               std::conditional_t<sizeof(T) == 2, quint16, std::conditional_t<sizeof(T) == 4, quint32, quint64>>>(value);
}

} // namespace detail

class SingleValueEncodingContainer;
template <CodingKeys K>
class KeyedEncodingContainer;

class Encoder {
public:
    explicit Encoder(std::shared_ptr<detail::EncoderState> state) : m_state(std::move(state)) {}

    const CodingPath& codingPath() const { return m_state->codingPath; }
    const UserInfo& userInfo() const { return *m_state->userInfo; }

    template <CodingKeys K>
    KeyedEncodingContainer<K> container() { return KeyedEncodingContainer<K>(m_state, m_state->codingPath); }
    SingleValueEncodingContainer singleValueContainer();

    // A fresh encoder on the same store at the given path.
    Encoder fresh(const CodingPath& path) const
    {
        return Encoder(std::make_shared<detail::EncoderState>(detail::EncoderState{m_state->result, path, m_state->userInfo}));
    }

private:
    std::shared_ptr<detail::EncoderState> m_state;
};

template <CodingKeys K>
class KeyedEncodingContainer {
public:
    KeyedEncodingContainer(std::shared_ptr<detail::EncoderState> encoder, CodingPath path)
        : m_encoder(std::move(encoder)), m_codingPath(std::move(path)) {}

    const CodingPath& codingPath() const { return m_codingPath; }

    // Stores the empty text.
    void encodeNil(K key) { encode(QString(), key); }

    template <class T>
        requires Primitive<T> || Encodable<T>
    void encode(const T& value, K key)
    {
        detail::PathScope scope(m_encoder->codingPath, codingKey(key));
        if constexpr (Primitive<T>) {
            m_encoder->result->storeValue(detail::encodedPrimitive(value), m_encoder->codingPath);
        } else {
            Encoder nested = encoder().fresh(m_encoder->codingPath);
            value.encode(nested);
        }
    }

    // An absent value writes no entry at all.
    template <class T>
        requires Primitive<T> || Encodable<T>
    void encodeIfPresent(const std::optional<T>& value, K key)
    {
        if (value)
            encode(*value, key);
    }

    template <class T>
        requires Primitive<T> || Encodable<T>
    void encodeConditional(const T& value, K key) { encode(value, key); }

    // A keyed writer one level below the key: at the root, the section named by the key.
    template <CodingKeys K2>
    KeyedEncodingContainer<K2> nestedContainer(K key) { return superEncoder(key).template container<K2>(); }

    Encoder superEncoder() { return encoder().fresh(m_encoder->codingPath); }
    Encoder superEncoder(K key) { return encoder().fresh(m_encoder->codingPath + CodingPath{codingKey(key)}); }

private:
    Encoder encoder() const { return Encoder(m_encoder); }

    std::shared_ptr<detail::EncoderState> m_encoder; // shared with the encoder that made it
    CodingPath m_codingPath;
};

class SingleValueEncodingContainer {
public:
    SingleValueEncodingContainer(std::shared_ptr<detail::EncoderState> encoder, CodingPath path)
        : m_encoder(std::move(encoder)), m_codingPath(std::move(path)) {}

    const CodingPath& codingPath() const { return m_codingPath; }
    void encodeNil() { encode(QString()); }

    // Stores at this writer's own path.
    template <class T>
        requires Primitive<T> || Encodable<T>
    void encode(const T& value)
    {
        if constexpr (Primitive<T>) {
            m_encoder->result->storeValue(detail::encodedPrimitive(value), m_codingPath);
        } else {
            Encoder nested = Encoder(m_encoder).fresh(m_codingPath);
            value.encode(nested);
        }
    }

private:
    std::shared_ptr<detail::EncoderState> m_encoder;
    CodingPath m_codingPath;
};

inline SingleValueEncodingContainer Encoder::singleValueContainer()
{
    return SingleValueEncodingContainer(m_state, m_state->codingPath);
}

class INIEncoder {
public:
    UserInfo userInfo;

    // Raises the EncodingError of a value stored too deep or at the root, and the writer's
    // SerializationError (a refused key or value, or text that is not UTF-8 without loss).
    template <class R>
        requires Encodable<R> || Primitive<R>
    QByteArray encode(const R& record) const
    {
        auto store = std::make_shared<detail::PartiallyEncodedData>();
        Encoder root(std::make_shared<detail::EncoderState>(
            detail::EncoderState{store, {}, std::make_shared<const UserInfo>(userInfo)}));
        if constexpr (Primitive<R>)
            root.singleValueContainer().encode(record);
        else
            record.encode(root);
        return document(store->data);
    }

    // The writer's text of the entries, as UTF-8.
    static QByteArray document(const EncodedEntries& entries);
};

} // namespace tessarin::ini
