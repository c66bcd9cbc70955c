#pragma once
// Tiny records for the typed-layer suites.
#include "INIDecoder.h"
#include "INIEncoder.h"

#include <functional>

namespace tessarin::ini::testing {

// One field RESULT of any kind, and a root record holding such a record as the section COMMENT:
// the shape of the result note, for every primitive kind.
template <class T>
struct Field {
    T RESULT{};
    INI_CODING_KEYS(Key, RESULT)
    void encode(Encoder& e) const { e.container<Key>().encode(RESULT, Key::RESULT); }
    static Field decode(const Decoder& d) { return {d.container<Key>().template decode<T>(Key::RESULT)}; }
};

template <class Inner>
struct Sectioned {
    Inner COMMENT;
    INI_CODING_KEYS(Key, COMMENT)
    void encode(Encoder& e) const { e.container<Key>().encode(COMMENT, Key::COMMENT); }
    static Sectioned decode(const Decoder& d) { return {d.container<Key>().template decode<Inner>(Key::COMMENT)}; }
};

// The value under COMMENT.RESULT read as T.
template <class T>
T readNoteValue(const QByteArray& valueText, bool omitEmptyValues = false)
{
    return INIDecoder(omitEmptyValues).decode<Sectioned<Field<T>>>("[COMMENT]\nRESULT = " + valueText + "\n").COMMENT.RESULT;
}

// Keys for the probes below.
struct Keys {
    INI_CODING_KEYS(Key, COMMENT, RESULT, a, b, s, x, y, k, S, T, missing)
};
using Key = Keys::Key;

// A record whose reading or writing is the test's own function, so that a test can drive the
// decoder and encoder directly.
struct Probe {
    static inline std::function<void(const Decoder&)> reading;
    static inline std::function<void(Encoder&)> writing;
    static Probe decode(const Decoder& d) { reading(d); return {}; }
    void encode(Encoder& e) const { writing(e); }
};

// A second probe, for the level below the first.
struct InnerProbe {
    static inline std::function<void(const Decoder&)> reading;
    static inline std::function<void(Encoder&)> writing;
    static InnerProbe decode(const Decoder& d) { reading(d); return {}; }
    void encode(Encoder& e) const { writing(e); }
};

inline void decodeWith(const QByteArray& document, std::function<void(const Decoder&)> reading, bool omitEmpty = false)
{
    Probe::reading = std::move(reading);
    INIDecoder(omitEmpty).decode<Probe>(document);
}

inline QByteArray encodeWith(std::function<void(Encoder&)> writing)
{
    Probe::writing = std::move(writing);
    return INIEncoder().encode(Probe{});
}

template <class Error>
std::optional<Error> thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace tessarin::ini::testing
