#pragma once
// A text the operator typed (a name, a note), handed to a part of Qt that reads rich text.
//
// A tool tip is read as rich text whenever Qt::mightBeRichText says so, which it does for a
// text that opens with anything like an element ("<b>Kim</b> Lee") and for one holding "&lt;".
// Drawn that way a name loses its brackets, is drawn bold, or names an image that Qt then
// loads ("<img src=/dev/zero> Kim" reads that device until memory runs out). Escaping alone
// does not help: an escaped text that Qt guesses to be plain shows its "&lt;" as typed.
//
// So such a text goes out as rich text that is unambiguous: escaped, inside an element that
// Qt always takes for rich text, in a paragraph that keeps its spaces as given (HTML would fold
// a run of spaces into one and drop those at the ends). Qt then draws exactly the characters of
// `plain`, and nothing in them can name a resource.
//
// The paragraph is broken into lines of at most 80 columns (a Han, Hangul or kana letter takes
// two), so that a tip shows the whole text within the screen: a paragraph that keeps its spaces
// holds one line as long as the text, which Qt's tip never breaks (a 300-letter name ran off a
// 1600-pixel screen). Letting Qt wrap it does not serve: Qt makes a wrapped tip about as high
// as it is wide (a name of 40 letters on three lines), and breaks Latin and Hangul text only at
// spaces, so a long name typed as one word still runs off. Here a text that fits a line stays
// one line, a longer one breaks after the spaces that end a word, and a word longer than a
// line between its letters.
//
// Columns alone do not keep a line on a small screen (80 "W" are wider than 800 pixels, and a
// tab draws to the next tab stop), so `fits`, where given, bounds each line further: it is asked
// about a line from its start to a letter, and the line breaks before the first letter it does
// not take. The widgets that show tips measure that in the tip's font (TypedTextTip.h).
#include <QString>

#include <functional>

namespace tessarin {

QString plainAsRichText(const QString& plain, const std::function<bool(QStringView line)>& fits = {});

} // namespace tessarin
