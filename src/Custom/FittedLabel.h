#pragma once
// A one-line label for a text that shows a person or a value in a fixed place, such as a
// name in a screen's header: a text too wide for the label is drawn smaller, down to a share
// of the label's font, and past that ends with "…", so that it never runs under the control
// beside it or is cut through a letter. A letter and its combining marks are drawn composed.
// `text()` stays the whole text as it was given; the tool tip shows it, composed, while the
// label shows less. Label and tip draw it as plain text, whatever markup it looks like.
#include <QLabel>

#include "TextFitting.h"

namespace tessarin::view {

class FittedLabel : public QLabel {
    Q_OBJECT

public:
    // The smallest type, as a share of the label's font: still easy to read at a glance.
    static constexpr qreal smallestScale = 0.6;

    explicit FittedLabel(QWidget* parent = nullptr);

    // What the label draws now: the font and the composed text, fitted to its contents
    // rectangle.
    FittedText shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace tessarin::view
