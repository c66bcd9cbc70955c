/*
 * Sizes the label's font on every paint. fittingFont measures the whole text on one line in the
 * system font at each candidate size and lets fittingFontPointSize pick a size for the label's
 * box. It then returns the label's own font at that size, so only the size changes and not the
 * face.
 */
#include "AutoSizingTextField.h"

#include "TextFitting.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace tessarin::view {

AutoSizingTextField::AutoSizingTextField(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
}

QFont AutoSizingTextField::fittingFont(int smallest, int largest) const
{
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QString value = text();
    const auto measure = [&](int points) {
        // Width and height of the text laid out on a single line at `points`, scaled for this
        // widget's view.
        return QFontMetricsF(fontAtViewSize(system, points, this), this).size(Qt::TextSingleLine, value);
    };
    const QSizeF box(width(), height());
    // Empty text is passed as a flag, so the search does not have to rely on the measured size of
    // an empty string.
    const int points = fittingFontPointSize(smallest, largest, box, value.isEmpty(), measure);
    return fontAtViewSize(font(), points, this);
}

void AutoSizingTextField::paintEvent(QPaintEvent* event)
{
    setWordWrap(true);
    // setFont schedules another paint; setting it only on a change ends that at once.
    const QFont fitted = fittingFont(smallestSize, largestSize);
    if (fitted != font())
        setFont(fitted);
    QLabel::paintEvent(event);
}

} // namespace tessarin::view
