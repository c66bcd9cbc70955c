#pragma once
// The operator's note on one measurement: the file "….ini" named like the pulse file, in the
// data folder, holding the INI section COMMENT with the one key RESULT.
//
// An INI text value cannot hold a line break, and a free-text note box makes several lines
// the normal case. So the note is escaped before it is encoded and unescaped after it is
// decoded: backslash -> "\\", LF -> "\n", CR -> "\r", VT -> "\v", FF -> "\f", and the
// Unicode breaks U+0085, U+2028, U+2029 -> "\u0085", "\u2028", "\u2029". Every saved note
// reads back unchanged; a backslash pair that no escape makes is kept as it stands.
//
// A note saved before this escaping, with raw line breaks inside its quotes, is still read:
// that one exact shape is recognised when the INI reader refuses the file.
//
// A note file holds at most 1 MiB: a larger one (no typed note comes near it) is not read,
// and a note that would need more is not saved, so that every saved note loads again.
//
// The two operations themselves are members of PPGResultInfo (loadComment, saveComment).
#include "INIDecoder.h"
#include "INIEncoder.h"

#include <QString>

namespace tessarin {

// The note record, key for key as it is stored.
struct commentData {
    struct Subsection {
        QString RESULT;
        INI_CODING_KEYS(Key, RESULT)
        void encode(ini::Encoder& encoder) const { encoder.container<Key>().encode(RESULT, Key::RESULT); }
        static Subsection decode(const ini::Decoder& decoder)
        {
            return {decoder.container<Key>().decode<QString>(Key::RESULT)};
        }
    };
    Subsection COMMENT;
    INI_CODING_KEYS(Key, COMMENT)
    void encode(ini::Encoder& encoder) const { encoder.container<Key>().encode(COMMENT, Key::COMMENT); }
    static commentData decode(const ini::Decoder& decoder)
    {
        return {decoder.container<Key>().decode<Subsection>(Key::COMMENT)};
    }
};

inline constexpr qint64 kNoteFileSizeLimit = qint64(1) << 20;

QString escapeNoteText(const QString& note);
QString unescapeNoteText(const QString& stored);

// The note file of a pulse file: every ".ptg" of the name becomes ".ini"
// ("a22500b7c20240305d0910e2f.ptg" -> "a22500b7c20240305d0910e2f.ini"). Empty for a name
// without ".ptg", which has no note: its "note" would be the sample file itself.
QString noteFileNameOf(const QString& pulseFileName);

} // namespace tessarin
