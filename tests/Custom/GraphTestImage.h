#pragma once
// Headless rendering for the graph tests: draw a view into a transparent image, probe
// regions for ink of a colour (with a tolerance for antialiasing), and map the views'
// upward Y onto image rows. Set TESSARIN_GRAPH_PREVIEW_DIR to keep PNGs of what was drawn.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace tessarin::testing {

// Renders the widget through its paint event, as the screen would.
inline QImage renderToImage(QWidget& widget, QSize size)
{
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Calls the view's own paint routine on an image, as a printed page would.
template <typename View>
QImage paintToImage(const View& view, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

inline bool nearColor(QColor pixel, QColor wanted, int tolerance)
{
    return pixel.alpha() > 0 && std::abs(pixel.red() - wanted.red()) <= tolerance
        && std::abs(pixel.green() - wanted.green()) <= tolerance
        && std::abs(pixel.blue() - wanted.blue()) <= tolerance;
}

// Some pixel of `area` (Qt coordinates) is `color` within `tolerance` per channel and has
// at least `minAlpha` coverage.
inline bool inkIn(const QImage& image, QRect area, QColor color, int tolerance = 40, int minAlpha = 128)
{
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() >= minAlpha && nearColor(pixel, color, tolerance))
                return true;
        }
    return false;
}

// No pixel of `area` has any coverage at all.
inline bool blankIn(const QImage& image, QRect area)
{
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

// The image row that holds the upward coordinate `upwardY` of a view `height` rows high.
inline int rowForY(double upwardY, int height)
{
    const int row = static_cast<int>(std::floor(height - upwardY));
    return row >= height ? height - 1 : row;
}

inline void savePreview(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("TESSARIN_GRAPH_PREVIEW_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QImage opaque(image.size(), QImage::Format_ARGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    opaque.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace tessarin::testing
