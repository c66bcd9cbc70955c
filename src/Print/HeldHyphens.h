#pragma once
// Text set in lines for a PDF ends no line at a hyphen inside a word. A reader of the PDF
// (pdftotext, a viewer's copy or search) takes a hyphen at a line's end for a word broken
// there and drops it: "blood-pressure" broken after its hyphen reads back "bloodpressure". A
// word joiner after the hyphen forbids that break and draws nothing, so lines break at their
// spaces. The PDF guides (tools/tessarin-guides) hold their hyphens with this as well, which is
// why it needs nothing but QString.
#include <QString>

namespace tessarin {

inline constexpr char16_t kWordJoiner = 0x2060;

inline QString holdHyphenatedWords(const QString& text)
{
    QString held;
    held.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        held.append(text[i]);
        if (text[i] == u'-' && i > 0 && i + 1 < text.size() && text[i - 1].isLetterOrNumber()
            && text[i + 1].isLetterOrNumber())
            held.append(QChar(kWordJoiner));
    }
    return held;
}

} // namespace tessarin
