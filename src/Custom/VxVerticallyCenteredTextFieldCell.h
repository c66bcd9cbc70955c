#pragma once
// A label that draws its text vertically centred and 10 points from its left edge.
//
// Editing needs no hand-over here: a Qt line edit draws and edits in the same place, so the
// rule only has to serve drawing.
#include <QLabel>

namespace tessarin::view {

class VxVerticallyCenteredTextFieldCell : public QLabel {
    Q_OBJECT

public:
    static constexpr qreal leftInset = 10;

    explicit VxVerticallyCenteredTextFieldCell(QWidget* parent = nullptr);

    // The text's rectangle inside `platformRect` for text `cellHeight` high: left edge at 10,
    // and, when the rectangle is higher than the text, centred at the text's height.
    static QRectF drawingRectForBounds(const QRectF& platformRect, qreal cellHeight);

    QRectF textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tessarin::view
