#pragma once
// Making a text fit the box it is shown in.
//
// `fittingFontSize` steps down one point at a time from the box's smaller side minus one and
// returns the first size at which the text, measured as one line, fits; when none fits it
// returns that first size. Its results can be 0 or negative for boxes of a point or less:
// `applyFittingFontSize` leaves a label's font alone then, since no font has such a size.
//
// `wholeLinesText` keeps of a wrapped text what stands whole in a box, rather than letting
// the box's edge cut a line through its letters.
//
// `fitInWidth` keeps a text that shows a person or a value (a name, a date) inside its box:
// smaller type first, then an ellipsis, so that it never runs into the box beside it.
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPaintDevice;

namespace tessarin::view {

// The attributes of a field that matter for measuring its text.
struct TextAttributes {
    bool wordWrap = false;
    std::optional<QFont> font;
};

TextAttributes textAttributes(const QLabel& field);

// Measures `text` as one line at font size `points` (view points); a size of 0 or less has
// no font and measures with the default font.
using SizedTextMeasure = std::function<QSizeF(const QString& text, qreal points)>;

qreal fittingFontSize(const QString& text, const QRectF& rect, const SizedTextMeasure& measureAt);

// Measures with `descriptor` at each size, in the units of `device` (the widget the text is
// shown on; none measures for a 72-dpi screen).
qreal fittingFontSize(const QString& text, const QFont& descriptor, const std::optional<TextAttributes>& attributes,
                      const QRectF& rect, const QPaintDevice* device = nullptr);

// `font` at `points` view points on `device` (none: a 72-dpi screen), keeping its face.
QFont fontAtViewSize(const QFont& font, qreal points, const QPaintDevice* device);

// Refits a label's font to its bounds; returns false and changes nothing when the fitting
// size is not above 0 (a collapsed label during layout).
bool applyFittingFontSize(QLabel& label);

// Measures the text with the system font at a whole size (view points): one line's width
// and height.
using WholeSizeMeasure = std::function<QSizeF(int points)>;

// The largest whole size from `smallest` to `largest` at which the text, spread over the
// lines of its height that fit in `box`, is no wider than the box: one below the first
// size that fails, `smallest` when that one fails already, `largest` when all fit. An empty
// text fits at every size; a text whose line height is 0 does not fit (no line fits).
// With `smallest` above `largest` the result is `largest`.
int fittingFontPointSize(int smallest, int largest, QSizeF box, bool textIsEmpty, const WholeSizeMeasure& measure);

// What of `text`, drawn in `font` on `device` from the top-left corner of a box of `size`
// with `Qt::TextWordWrap`, stands there in whole lines: the text itself when all of it fits;
// else the lines that fit, as the wrap breaks them, joined by '\n', the last one ending in an
// ellipsis ("…") and shortened to make room for it when lines are left over; empty when not
// even one line fits. A word wider than the box is broken where the box ends, so that no
// line reaches past its side either.
QString wholeLinesText(const QString& text, const QFont& font, const QSizeF& size, const QPaintDevice* device);

// A text and the font it is drawn in.
struct FittedText {
    QFont font;
    QString text;
};

// `text` in `font` on `device` (none: a 72-dpi screen), made no wider than `width` and no
// taller than `height`: unchanged when it fits; else in the largest size down to
// `smallestPointSize` (in the font's own point sizes) at which it fits; and when even that
// size is too wide, at that size with each line cut where the width ends and an ellipsis
// ("…") put there. Lines break at '\n' only.
FittedText fitInWidth(const QString& text, const QFont& font, qreal smallestPointSize, qreal width, qreal height,
                      const QPaintDevice* device);

} // namespace tessarin::view
