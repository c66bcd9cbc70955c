#include "TextFitting.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tessarin::view {
namespace {

// The metrics of `font` on `device`; with no device, on the screen.
QFontMetricsF metricsOn(const QFont& font, const QPaintDevice* device)
{
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

} // namespace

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
        const QFontMetricsF metrics = metricsOn(font, device);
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

namespace {

constexpr int kWrappedTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The texts of the lines `text` wraps into at `width`, without the spaces or line
// separators they end with.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, const QPaintDevice* device)
{
    // A painter breaks its lines at '\n' the same way.
    QString laid = text;
    laid.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laid, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString part = laid.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        lines.append(part);
    }
    layout.endLayout();
    return lines;
}

} // namespace

QString wholeLinesText(const QString& text, const QFont& font, const QSizeF& size, const QPaintDevice* device)
{
    const QFontMetricsF metrics = metricsOn(font, device);
    const QRectF box(QPointF(0, 0), size);
    // Measured as the painter lays the text out, so that what is kept is what it draws.
    const auto measured = [&](const QString& candidate) {
        return metrics.boundingRect(box, kWrappedTextFlags, candidate);
    };
    const QRectF whole = measured(text);
    if (text.isEmpty() || (whole.height() <= size.height() && whole.width() <= size.width()))
        return text;
    const QStringList lines = wrappedLines(text, font, size.width(), device);
    // The first `count` lines; when some are left over, the last kept one ends in an ellipsis.
    const auto firstLines = [&](qsizetype count) {
        QStringList kept = lines.first(count);
        if (count > 0 && count < lines.size())
            kept.last() = metrics.elidedText(kept.last() + QChar(0x2026), Qt::ElideRight, size.width());
        return kept.join(u'\n');
    };
    const auto fits = [&](qsizetype count) { return measured(firstLines(count)).height() <= size.height(); };
    // The line height of the font gives the first guess; the painter's measure decides.
    const qreal lineSpacing = metrics.lineSpacing();
    qsizetype count = lineSpacing > 0 ? qsizetype(std::floor(size.height() / lineSpacing)) : 0;
    count = std::clamp<qsizetype>(count, 0, lines.size());
    while (count > 0 && !fits(count))
        --count;
    while (count < lines.size() && fits(count + 1))
        ++count;
    return firstLines(count);
}

namespace {

// The share of the size by which each try is smaller than the last: fine enough that a text
// is never made much smaller than it has to be.
constexpr qreal kSizeStep = 1.0 / 64;

QFont withPointSize(const QFont& font, qreal pointSize)
{
    QFont sized = font;
    sized.setPointSizeF(pointSize);
    return sized;
}

QSizeF measuredSize(const QString& text, const QFont& font, const QPaintDevice* device)
{
    return metricsOn(font, device).size(0, text);
}

} // namespace

FittedText fitInWidth(const QString& text, const QFont& font, qreal smallestPointSize, qreal width, qreal height,
                      const QPaintDevice* device)
{
    const auto fits = [&](const QFont& candidate) {
        const QSizeF size = measuredSize(text, candidate, device);
        return size.width() <= width && size.height() <= height;
    };
    if (text.isEmpty() || fits(font))
        return {font, text};
    const qreal largest = font.pointSizeF();
    const qreal smallest = std::min(smallestPointSize, largest);
    if (largest > 0 && smallest > 0) {
        for (qreal size = largest - largest * kSizeStep; size >= smallest; size -= largest * kSizeStep) {
            const QFont candidate = withPointSize(font, size);
            if (fits(candidate))
                return {candidate, text};
        }
    }
    const QFont floor = largest > 0 && smallest > 0 ? withPointSize(font, smallest) : font;
    const QFontMetricsF metrics = metricsOn(floor, device);
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, std::max<qreal>(width, 0));
    return {floor, lines.join(u'\n')};
}

} // namespace tessarin::view
