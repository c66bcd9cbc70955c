#pragma once
// Letters and their combining marks as one character each: the form a name is drawn in, and
// the form the people searches compare in.
//
// A name pasted from some systems arrives decomposed: "ế" as "e", U+0302 and U+0301; a Korean
// name made elsewhere as conjoining jamo (U+1100–U+11FF) instead of syllables. Drawn that way
// the marks stand beside or over each other instead of on their letter (unshaped text places
// a mark after its letter; even a shaped one stacks two marks badly), so every text that shows
// a person's name is drawn in its composed form. A search that compared code points would miss
// such a name typed the other way, though it looks the same everywhere, so the searches
// compare the composed forms of what is typed and what is stored. What is stored stays as the
// operator typed it; only drawing and comparing use this.
//
// The composition is Unicode's canonical one (NFC), except that the CJK compatibility
// ideographs (U+F900–U+FAFF, U+2F800–U+2FA1F) keep their own code points: NFC would turn
// each into its unified ideograph, which some families write differently in their names.
#include <QString>

namespace tessarin {

QString composedForDrawing(const QString& text);

} // namespace tessarin
