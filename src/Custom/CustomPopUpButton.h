#pragma once
// The pop-up button of the settings and result screens: items with large bold titles in
// one text colour, and a face (title and arrow) painted entirely in that colour, each
// pixel keeping its own transparency, over a transparent background. The face is drawn
// without a bezel, which would otherwise come out as a solid block of the text colour.
//
// Fill it with `addItemsWithTitles`, which styles every item; items added any other way
// stay plain until the next call. Titles may repeat, so indices always match the caller's
// list. Owners connect to `activated`, which only the operator's choice emits.
#include <QColor>
#include <QComboBox>
#include <QImage>

namespace tessarin::view {

class CustomPopUpButton : public QComboBox {
    Q_OBJECT

public:
    static constexpr qreal itemFontSize = 25;

    explicit CustomPopUpButton(QWidget* parent = nullptr);

    void addItemsWithTitles(const QStringList& titles);

    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);

    QFont itemFont() const;
    void applyItemStyle();

    // The face as it is shown: what the style draws, recoloured into the text colour.
    QImage renderFace() const;
    void paint(QPainter& painter, const QRectF& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTextColorFilter();

    QColor textColor_ = Qt::black;
};

} // namespace tessarin::view
