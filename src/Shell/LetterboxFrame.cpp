/*
 * Keeps the content at its design shape inside the frame, whose background is painted black. The
 * content's place is worked out again on every resize.
 */
#include "LetterboxFrame.h"

#include <QPainter>

#include <algorithm>

namespace tessarin {

QRect letterboxRect(const QRect& area, QSize design)
{
    if (design.isEmpty())
        return area;
    // The smaller ratio fits both sides, and the scale never drops below 1. A 1920x1080 area gives
    // scale 1.4056 and 1920x1079 at y offset 0. A 1000x600 area stays 1366x768 at offset -183,-84.
    const qreal scale = std::max(1.0, std::min(qreal(area.width()) / design.width(),
                                               qreal(area.height()) / design.height()));
    const QSize size(qRound(design.width() * scale), qRound(design.height() * scale));
    return {area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
            size.width(), size.height()};
}

LetterboxFrame::LetterboxFrame(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content)
{
    content_->setParent(this);
    setMinimumSize(kContentDesignSize);
}

void LetterboxFrame::resizeEvent(QResizeEvent*)
{
    content_->setGeometry(letterboxRect(rect()));
}

void LetterboxFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace tessarin
