#pragma once
// The application's three standard questions: a warning alert with the fixed buttons "OK"
// and "Cancel", the first accepting, run application-modal.
#include "DeletePassword.h"

#include <QString>

#include <utility>

namespace tessarin {

inline constexpr int kTextEntryWidth = 400;
inline constexpr int kTextEntryHeight = 100;
inline constexpr int kPasswordEntryWidth = 200;
inline constexpr int kPasswordEntryHeight = 24;

// A notice that asks nothing: a warning alert with the one button "OK". An empty message
// leaves the alert with its informative text alone.
void tellAlert(const QString& message, const QString& informative);

// True when OK was pressed.
bool confirmAlert(const QString& message, const QString& informative);

// The text of a 400 x 100 editable text view preset with `preset`, whichever button was
// pressed, and whether it was OK. Callers use the text only after OK.
std::pair<bool, QString> askForText(const QString& message, const QString& informative, const QString& preset);

// True only when OK was pressed and the typed text is the member-delete password of
// `passwords`; with no password stored nothing is accepted. One try: a wrong password just
// answers false.
bool askForPassword(const QString& message, const QString& informative,
                    const DeletePasswordStore& passwords = DeletePasswordStore());

// An alert's informative text about a failure: `text`, then the cause that was given (a
// store's own words, as the console has them) as a paragraph of its own; `text` alone when
// none was given.
QString withCause(const QString& text, const QString& cause);

} // namespace tessarin
