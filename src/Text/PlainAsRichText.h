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
// Qt always takes for rich text, in a paragraph that keeps its spaces as given and holds one
// line (HTML would fold a run of spaces into one and drop those at the ends). Qt then draws
// exactly the characters of `plain`, and nothing in them can name a resource.
#include <QString>

namespace tessarin {

QString plainAsRichText(const QString& plain);

} // namespace tessarin
