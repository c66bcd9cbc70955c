#include "TextComposition.h"

#include <algorithm>

namespace tessarin {
namespace {

bool isCompatibilityIdeograph(char32_t c)
{
    return (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

// NFC changes nothing without a combining mark or one of a few singletons, all from U+0300
// on: a text below it is composed already and goes back untouched, without a copy.
constexpr char16_t kFirstChangeable = 0x0300;

} // namespace

QString composedForDrawing(const QString& text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < kFirstChangeable; }))
        return text;
    QString composed;
    composed.reserve(text.size());
    // Runs between compatibility ideographs are composed on their own; a compatibility
    // ideograph has no mark that could compose with it.
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            composed += text.sliced(runStart, end - runStart).normalized(QString::NormalizationForm_C);
    };
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : text.at(i).unicode();
        const qsizetype length = c > 0xFFFF ? 2 : 1;
        if (isCompatibilityIdeograph(c)) {
            flushRun(i);
            composed += text.sliced(i, length);
            runStart = i + length;
        }
        i += length;
    }
    flushRun(text.size());
    return composed;
}

} // namespace tessarin
