/*
 * Builds a guide's text document from Markdown in three steps that must run in this order: the
 * source's wrapped lines are joined into one line per block, holdHyphenatedWords runs over the
 * joined text, and only after Qt has parsed the Markdown is each fixed-pitch fragment replaced by
 * a single code-span object. The replacement walks the fragments from the end, so each edit leaves
 * the positions of the earlier ones unchanged. firstHeading reads the raw source, not the
 * document.
 */
#include "GuideDocument.h"

#include "CodeSpanObject.h"
#include "HeldHyphens.h"

#include <QFont>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tessarin::guides {
namespace {

// A line that opens its own block and is never joined to the one before: a blank line, a heading,
// a "- " or "* " list item, or a table row.
bool isBlockStart(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1String("- "))
        || trimmed.startsWith(QLatin1String("* ")) || trimmed.startsWith(QLatin1Char('|'));
}

// Chinese and Japanese set no space between words, Korean and the Latin languages do.
bool joinsWithoutSpace(QChar last, QChar first)
{
    // Han, Hiragana and Katakana, plus the CJK symbols and punctuation block (U+3000 to U+303F)
    // and the halfwidth and fullwidth forms (U+FF00 to U+FFEF).
    const auto closeSet = [](QChar c) {
        const QChar::Script script = c.script();
        return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana
            || (c.unicode() >= 0x3000 && c.unicode() <= 0x303f) || (c.unicode() >= 0xff00 && c.unicode() <= 0xffef);
    };
    // Both characters must be close-set: a Latin word that follows a Han character still gets its
    // space.
    return closeSet(last) && closeSet(first);
}

// The sources wrap paragraphs and list items at about 100 columns for review; the text
// document would keep those breaks, so the lines of one block are joined first.
QString joinWrappedLines(const QString& markdown)
{
    QStringList blocks;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // A line continues the block before it unless it opens a block itself or follows a blank
        // line or a heading; the first line always opens one.
        if (!blocks.isEmpty() && !isBlockStart(trimmed) && !blocks.last().trimmed().isEmpty()
            && !blocks.last().trimmed().startsWith(QLatin1Char('#'))) {
            QString& previous = blocks.last();
            // Both sides have a character to read here: the previous block trimmed is non-empty,
            // and so is this line, by isBlockStart.
            if (!joinsWithoutSpace(previous.back(), trimmed.front()))
                previous += QLatin1Char(' ');
            previous += trimmed;
            continue;
        }
        // A line that opens a block is kept untrimmed, so its leading indentation reaches the
        // Markdown reader.
        blocks.append(line);
    }
    return blocks.join(QLatin1Char('\n'));
}

bool isCodeSpan(const QTextCharFormat& format)
{
    // A fragment is taken for code by its fixed-pitch font alone.
    return format.fontFixedPitch();
}

struct Span {
    int position = 0;
    QString text;
    QTextCharFormat format;
};

// The fragments of every block, the blocks of lists and of tables included, in document order.
QList<Span> fragments(const QTextDocument& document)
{
    QList<Span> spans;
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid())
                spans.append({it.fragment().position(), it.fragment().text(), it.fragment().charFormat()});
    return spans;
}

void keepCodeSpansWhole(QTextDocument& document)
{
    CodeSpanObject::install(document);
    // Collected before any edit, since each replacement changes the fragments that the iteration
    // would walk.
    const QList<Span> spans = fragments(document);
    QTextCursor cursor(&document);
    // Back to front: replacing a span by one character shifts every later position, so only the
    // spans before the edit keep valid positions.
    for (auto span = spans.crbegin(); span != spans.crend(); ++span) {
        if (!isCodeSpan(span->format))
            continue;
        cursor.setPosition(span->position);
        cursor.setPosition(span->position + int(span->text.size()), QTextCursor::KeepAnchor);
        // The span's characters, such as the 21 of "--set-delete-password", become one object
        // character that carries the text and the span's format.
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), CodeSpanObject::formatFor(span->text, span->format));
    }
}

} // namespace

void composeGuide(QTextDocument& document, const QString& markdown, const QFont& font)
{
    document.setDefaultFont(font);
    // Joined before parsing, or the document would keep the source's line breaks; the code spans
    // can be replaced only afterwards, as they exist only in the parsed document.
    document.setMarkdown(holdHyphenatedWords(joinWrappedLines(markdown)));
    keepCodeSpansWhole(document);
}

QString firstHeading(const QString& markdown)
{
    // Only a line that begins exactly with "# " counts, so "## " and an indented heading are
    // passed over; a source without one gives an empty title.
    for (const QString& line : markdown.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    return {};
}

} // namespace tessarin::guides
