#pragma once
// Keeps the text of a line edit in the form every other box draws a name in, composed
// (TextComposition.h): a name shown there from the store, or typed or pasted with separate
// accent marks, is drawn with each mark on its letter, as the tables and headers draw it, and
// not with the marks beside their letters as a line edit draws decomposed text.
//
// The field's text() is then the composed form. A screen that shows a stored name in such a
// field and writes the field back must compare with the composed form of what is stored, so
// that a name the operator did not edit is stored as it was typed.
#include <QValidator>

namespace tessarin::view {

class ComposedTextValidator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    // Composes `input` where it has anything to compose, keeping the cursor after the same
    // letter; every text is acceptable.
    State validate(QString& input, int& position) const override;
};

} // namespace tessarin::view
