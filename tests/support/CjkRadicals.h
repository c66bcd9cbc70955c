#pragma once
// The CJK radicals (U+2E80–U+2FDF). The installed CJK faces draw most of them with the
// ideographs' glyphs, and Qt's PDF writer names a glyph by its lowest code point: a page
// printed with those faces reads back "⾼" where "高" is printed. A page's or guide's text
// that holds one did not read back as printed.
#include <QChar>
#include <QString>

#include <algorithm>

namespace tessarin::testing {

inline bool isCjkRadical(QChar c)
{
    return c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF;
}

inline bool holdsCjkRadical(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isCjkRadical);
}

} // namespace tessarin::testing
