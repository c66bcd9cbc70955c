#pragma once
// Texts longer than any box, line or screen they are shown in, built from a piece that repeats.
#include <QString>

namespace tessarin::testing {

// `piece` repeated to exactly `length` characters.
inline QString repeatedTo(const QString& piece, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

// `count` different Hangul syllables, typed as one word.
inline QString hangulSyllables(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(char16_t(0xAC00 + (i * 389) % 11172));
    return text;
}

} // namespace tessarin::testing
