#pragma once
// The small typed-record layer shared by the INI decoder and encoder. A record reads itself
// from a Decoder and writes itself to an Encoder, field by field under keys:
//
//     struct Note {
//         QString RESULT;
//         INI_CODING_KEYS(Key, RESULT)
//         void encode(ini::Encoder& e) const { e.container<Key>().encode(RESULT, Key::RESULT); }
//         static Note decode(const ini::Decoder& d) { return {d.container<Key>().decode<QString>(Key::RESULT)}; }
//     };
//
// A field is a primitive (Primitive below) or a record; INI has one level of nesting, so a
// record field of the root record is a section. There are no lists: a record with a list field
// does not compile.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <optional>
#include <type_traits>

namespace tessarin::ini {

// Only the text names an INI key or section; the integer value is carried along.
struct CodingKey {
    QString stringValue;
    std::optional<int> intValue;
    friend bool operator==(const CodingKey&, const CodingKey&) = default;
};

// The keys from the root record to the value in hand.
using CodingPath = QList<CodingKey>;
QString pathText(const CodingPath& path); // key texts joined by "."; the root gives ""
CodingPath makePath(const QStringList& keyTexts);

// Handed to every level of an encode or decode call; no record of the system reads it.
using UserInfo = QHash<QString, QVariant>;

// A record's key set: a scoped enum with keyText() and keyFromText() found by argument-
// dependent lookup, as INI_CODING_KEYS makes them. An optional keyIntValue() gives keys an
// integer value.
template <class K>
concept CodingKeys = std::is_enum_v<K> && requires(K key, QStringView text) {
    { keyText(key) } -> std::convertible_to<QString>;
    { keyFromText(text, std::type_identity<K>{}) } -> std::same_as<std::optional<K>>;
};

template <CodingKeys K>
CodingKey codingKey(K key)
{
    if constexpr (requires { { keyIntValue(key) } -> std::convertible_to<std::optional<int>>; })
        return {keyText(key), keyIntValue(key)};
    else
        return {keyText(key), std::nullopt};
}

// Bool, String, Double, Float and the integers of 8 to 64 bits of either sign. Character
// types are no integers here (qint8 and quint8 are signed and unsigned char, and count).
template <class T>
concept Primitive = std::same_as<T, bool> || std::same_as<T, QString> || std::same_as<T, double>
    || std::same_as<T, float>
    || (std::is_integral_v<T> && !std::same_as<T, char> && !std::same_as<T, wchar_t> && !std::same_as<T, char8_t>
        && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && sizeof(T) <= 8);

// The names that error messages use: "Bool", "String", "Double", "Float", "Int8" ... "Int64",
// "UInt8" ... "UInt64" (a platform's int and long are named by their width).
template <Primitive T>
QString typeName()
{
    if constexpr (std::same_as<T, bool>)
        return QStringLiteral("Bool");
    else if constexpr (std::same_as<T, QString>)
        return QStringLiteral("String");
    else if constexpr (std::same_as<T, double>)
        return QStringLiteral("Double");
    else if constexpr (std::same_as<T, float>)
        return QStringLiteral("Float");
    else
        return (std::is_signed_v<T> ? QStringLiteral("Int") : QStringLiteral("UInt")) + QString::number(8 * sizeof(T));
}

// The names of the table and list types in messages.
inline QString tableTypeName() { return QStringLiteral("Table"); }
inline QString listTypeName() { return QStringLiteral("Array"); }

namespace detail {
QStringList splitKeyNames(const char* commaSeparated);

// Keeps a key on a decoder's or encoder's path for one read or write.
class PathScope {
public:
    PathScope(CodingPath& path, CodingKey key) : m_path(path) { m_path.append(std::move(key)); }
    ~PathScope() { m_path.removeLast(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    CodingPath& m_path;
};
} // namespace detail

} // namespace tessarin::ini

// Declares a record's key set inside the record: a scoped enum whose enumerator names are the
// key texts, exactly and case-sensitively. Enumerators take no explicit values.
#define INI_CODING_KEYS(Name, ...)                                                                 \
    enum class Name { __VA_ARGS__ };                                                               \
    static const QStringList& iniKeyNames(std::type_identity<Name>)                                \
    {                                                                                              \
        static const QStringList names = ::tessarin::ini::detail::splitKeyNames(#__VA_ARGS__);     \
        return names;                                                                              \
    }                                                                                              \
    friend QString keyText(Name key) { return iniKeyNames(std::type_identity<Name>{}).value(qsizetype(key)); } \
    friend std::optional<Name> keyFromText(QStringView text, std::type_identity<Name>)             \
    {                                                                                              \
        const qsizetype index = iniKeyNames(std::type_identity<Name>{}).indexOf(text.toString());  \
        return index < 0 ? std::nullopt : std::optional<Name>(Name(index));                        \
    }
