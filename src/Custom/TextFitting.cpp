#include "TextFitting.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace tessarin::view {

TextAttributes textAttributes(const QLabel& field)
{
    return {field.wordWrap(), std::nullopt};
}

qreal fittingFontSize(const QString& text, const QRectF& rect, const SizedTextMeasure& measureAt)
{
    const qreal width = rect.width();
    const qreal height = rect.height();
    const qreal start = std::min(width, height) - 1;
    if (!std::isfinite(start))
        return start;
    const auto fits = [&](qreal size) {
        const QSizeF measured = measureAt(text, size);
        return measured.width() <= width && measured.height() <= height;
    };
    // Each candidate is computed from the start, so that fractional sizes do not drift.
    for (qint64 step = 0;; ++step) {
        const qreal candidate = start - static_cast<qreal>(step);
        if (candidate <= 0) {
            if (candidate == 0 && fits(0))
                return 0;
            break;
        }
        if (fits(candidate))
            return candidate;
    }
    return start;
}

QFont fontAtViewSize(const QFont& font, qreal points, const QPaintDevice* device)
{
    const qreal dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72.0;
    QFont sized = font;
    sized.setPointSizeF(points * 72.0 / dpi);
    return sized;
}

qreal fittingFontSize(const QString& text, const QFont& descriptor, const std::optional<TextAttributes>& attributes,
                      const QRectF& rect, const QPaintDevice* device)
{
    // Wrapping and eliding do not change a one-line measurement; the attributes only
    // contribute a font, which the descriptor's font replaces at every size.
    (void)attributes;
    const auto measureAt = [&](const QString& measured, qreal points) {
        const QFont font = points > 0 ? fontAtViewSize(descriptor, points, device) : QFont();
        const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        return metrics.size(Qt::TextSingleLine, measured);
    };
    return fittingFontSize(text, rect, SizedTextMeasure(measureAt));
}

bool applyFittingFontSize(QLabel& label)
{
    const qreal size = fittingFontSize(label.text(), label.font(), textAttributes(label), QRectF(label.rect()), &label);
    if (!(size > 0))
        return false;
    const QFont fitted = fontAtViewSize(label.font(), size, &label);
    if (fitted != label.font())
        label.setFont(fitted);
    return true;
}

int fittingFontPointSize(int smallest, int largest, QSizeF box, bool textIsEmpty, const WholeSizeMeasure& measure)
{
    if (textIsEmpty)
        return largest;
    for (int size = smallest; size <= largest; ++size) {
        const QSizeF line = measure(size);
        const qreal lines = line.height() > 0 ? std::floor(box.height() / line.height()) : 0;
        const bool fits = lines > 0 && line.width() / lines <= box.width();
        if (!fits)
            return size == smallest ? smallest : size - 1;
        if (size == largest)
            return largest;
    }
    return largest;
}

} // namespace tessarin::view
