#pragma once
// The functions of our own that every connection knows, for the statements the builder makes.
//
// composed(x): the text x in the form names are drawn in (TextComposition.h), so that a LIKE
// over composed("Name") and a pattern composed the same way finds a name whatever form it was
// typed in. It only changes a text: LIKE's own rules ("%" and "_", ASCII letters in either
// case) stay as sqlite3 has them. A value that is not a text (NULL, a number, a blob a foreign
// file may hold) goes back as it came, so LIKE reads it as it always did; a NULL matches
// nothing. A text with nothing to compose goes back as it came, bytes that are not UTF-8 and
// all; one with something to compose reads such bytes as replacement characters.
struct sqlite3;

namespace tessarin::sql {

// The name the statements call it by.
inline constexpr char kComposedFunction[] = "composed";

// Registers the functions on `connection`; false when sqlite3 refused one.
bool addTextFunctions(sqlite3* connection);

} // namespace tessarin::sql
