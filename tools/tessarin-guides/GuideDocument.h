#pragma once
// The text document a guide prints, from its Markdown source: the source's wrapped lines
// joined into their paragraphs, no line ending at a hyphen inside a word (a reader of the PDF
// takes a hyphen at a line's end for a word broken there and drops it: "member-delete" would
// read back "memberdelete"), and every code span a unit that no line breaks (CodeSpanObject).
#include <QString>

class QFont;
class QTextDocument;

namespace tessarin::guides {

void composeGuide(QTextDocument& document, const QString& markdown, const QFont& font);

// The text of the first "# " heading, the PDF's title.
QString firstHeading(const QString& markdown);

} // namespace tessarin::guides
