#include "PlainAsRichText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace tessarin {
namespace {

// A line of a tip holds at most this many columns: 80 Latin letters or 40 Han, Hangul or kana
// ones, each of which takes the room of two.
constexpr int kLineColumns = 80;

// The columns one letter (one grapheme) takes: two for the scripts written in square cells
// and the full-width forms, one for every other.
int columnsOf(QStringView letter)
{
    const char32_t first = letter.size() > 1 && letter[0].isHighSurrogate()
                               ? QChar::surrogateToUcs4(letter[0], letter[1])
                               : char32_t(letter[0].unicode());
    switch (QChar::script(first)) {
    case QChar::Script_Han:
    case QChar::Script_Hangul:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
        return 2;
    default:
        break;
    }
    const bool fullWidth = (first >= 0x3000 && first <= 0x303F) || (first >= 0xFF01 && first <= 0xFF60)
                           || (first >= 0xFFE0 && first <= 0xFFE6);
    return fullWidth ? 2 : 1;
}

bool isSpace(QStringView letter)
{
    return letter.front().isSpace();
}

bool endsALine(QStringView letter)
{
    const QChar c = letter.front();
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString plainAsRichText(const QString& plain, const std::function<bool(QStringView line)>& fits)
{
    std::vector<QStringView> letters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, plain);
    for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary())
        letters.push_back(QStringView(plain).sliced(from, to - from));

    QString rich = QStringLiteral("<p style=\"white-space:pre\">");
    int column = 0;
    const QChar* lineStart = plain.constData();
    // Whether the line, from its start up to and with `last`, is narrow enough beside its columns.
    const auto fitsTo = [&](QStringView last) {
        return !fits || fits(QStringView(lineStart, last.data() + last.size()));
    };
    const auto add = [&](QStringView letter) { rich += letter.toString().toHtmlEscaped(); };
    const auto breakLineBefore = [&](QStringView letter) {
        rich += QStringLiteral("<br>");
        column = 0;
        lineStart = letter.data();
    };
    // Word by word: a word that does not fit the line begins the next, a word longer than a
    // line is broken between its letters, and the spaces after a word stay at the end of its
    // line, past its columns (they draw no ink) but not past its width (a tab draws to its stop).
    for (auto letter = letters.begin(); letter != letters.end();) {
        const auto wordEnd = std::find_if(letter, letters.end(), isSpace);
        int wordColumns = 0;
        for (auto in = letter; in != wordEnd; ++in)
            wordColumns += columnsOf(*in);
        if (column > 0 && letter != wordEnd && (column + wordColumns > kLineColumns || !fitsTo(*(wordEnd - 1))))
            breakLineBefore(*letter);
        for (; letter != wordEnd; ++letter) {
            const int columns = columnsOf(*letter);
            if (column > 0 && (column + columns > kLineColumns || !fitsTo(*letter)))
                breakLineBefore(*letter);
            add(*letter);
            column += columns;
        }
        for (; letter != letters.end() && isSpace(*letter); ++letter) {
            if (endsALine(*letter)) {
                add(*letter);
                column = 0;
                lineStart = letter->data() + letter->size();
                continue;
            }
            if (column > 0 && !fitsTo(*letter))
                breakLineBefore(*letter);
            add(*letter);
            ++column;
        }
    }
    return rich + QStringLiteral("</p>");
}

} // namespace tessarin
