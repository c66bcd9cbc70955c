#include "TypedTextTip.h"

#include "PlainAsRichText.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include <functional>

namespace tessarin::view {
namespace {

// The screen QToolTip opens a tip on: the one at the point among those of the widget's
// desktop, or the widget's own.
const QScreen* tipScreen(const QPoint& globalPos, const QWidget* widget)
{
    QScreen* guess = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!guess)
        return nullptr;
    QScreen* exact = guess->virtualSiblingAt(globalPos);
    return exact ? exact : guess;
}

// The width a tip's label adds to its text: its margin on each side, one pixel beyond the
// style's frame of a tip as QToolTip sets it, and a few pixels for the label's indent, the
// pixel QToolTip adds to its size and the rounding up of the text's width.
int tipLabelExtraWidth(const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = 1 + style->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth);
    constexpr int kIndentAndRounding = 4;
    return 2 * margin + kIndentAndRounding;
}

} // namespace

void showTypedTextTip(const QPoint& globalPos, const QString& plain, QWidget* widget, const QRect& rect)
{
    std::function<bool(QStringView)> fits;
    if (const QScreen* screen = tipScreen(globalPos, widget)) {
        const qreal room = screen->availableGeometry().width() - tipLabelExtraWidth(widget);
        fits = [room, metrics = QFontMetricsF(QToolTip::font())](QStringView line) {
            return metrics.horizontalAdvance(line.toString()) <= room;
        };
    }
    QToolTip::showText(globalPos, plainAsRichText(plain, fits), widget, rect);
}

} // namespace tessarin::view
