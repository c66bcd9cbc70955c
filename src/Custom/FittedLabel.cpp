/*
 * A plain-text label that draws its text in composed form, fitted into its contents rectangle by
 * fitInWidth. The font may shrink down to smallestScale of its point size. When the fitted text
 * differs from the whole text, the label offers the whole text as a tip. Painting and the tip both
 * go through shownText, so they always agree.
 */
#include "FittedLabel.h"

#include "TextComposition.h"
#include "TypedTextTip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tessarin::view {

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

FittedText FittedLabel::shownText() const
{
    const QRect area = contentsRect();
    // Example: a 20-point font with smallestScale 0.5 may shrink down to 10 points.
    return fitInWidth(composedForDrawing(text()), font(), font().pointSizeF() * smallestScale, area.width(),
                      area.height(), this);
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    const FittedText shown = shownText();
    QPainter painter(this);
    painter.setFont(shown.font);
    painter.setPen(palette().color(foregroundRole()));
    // Draws with the fitted font and text instead of QLabel's own painting, which would show the
    // unfitted text.
    painter.drawText(contentsRect(), int(alignment()), shown.text);
}

bool FittedLabel::event(QEvent* event)
{
    // The whole text when the label shows less of it; nothing to add when it shows all.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString whole = composedForDrawing(text());
        if (shownText().text != whole)
            showTypedTextTip(static_cast<QHelpEvent*>(event)->globalPos(), whole, this);
        else
            QToolTip::hideText();
        // The tip event is handled here in both branches.
        return true;
    }
    return QLabel::event(event);
}

} // namespace tessarin::view
