#pragma once
// A text the operator typed (a name), shown whole as a tool tip: drawn as plain text, whatever
// markup it looks like, on lines that stand inside the screen the tip opens on.
//
// plainAsRichText (src/Text) breaks the text into lines of at most 80 columns; here each line is
// further kept within the room the tip has on its screen, measured in the tip's font, so that
// a name of the widest letters, one long word or a name pasted with tabs stands whole on an
// 800-pixel screen as well as on a wide one. A text that fits one line stays one line, as
// plainAsRichText alone makes it.
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace tessarin::view {

// `plain` as the tool tip for the point `globalPos` over `widget`'s `rect`, as
// QToolTip::showText(globalPos, text, widget, rect) shows a tip.
void showTypedTextTip(const QPoint& globalPos, const QString& plain, QWidget* widget, const QRect& rect = {});

} // namespace tessarin::view
