/*
 * Resolves image names to resource or file paths and sizes images for drawing: namedImage is built
 * on imagePath, and aspectFitRect with naturalSize place an icon in a box without distorting it.
 */
#include "NamedImage.h"

#include <QFileInfo>

#include <algorithm>

namespace tessarin::view {

QString imagePath(const QString& name)
{
    if (name.isEmpty())
        return {};
    if (name.startsWith(QLatin1String(":/")) || name.startsWith(QLatin1Char('/')))
        return QFileInfo(name).isFile() ? name : QString();
    // The SVG is tried first, so "logo" gives ":/images/logo.svg" when both forms exist.
    for (const QLatin1String suffix : {QLatin1String(".svg"), QLatin1String(".png")}) {
        const QString path = QStringLiteral(":/images/") + name + suffix;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QIcon namedImage(const QString& name)
{
    const QString path = imagePath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QRectF aspectFitRect(QSizeF imageSize, const QRectF& box)
{
    if (imageSize.isEmpty() || box.isEmpty())
        return {};
    // Example: a 200×100 image in a 100×100 box gives scale min(0.5, 1) = 0.5, a 100×50 rectangle,
    // 25 down from the box's top.
    const qreal scale = std::min(box.width() / imageSize.width(), box.height() / imageSize.height());
    const QSizeF fitted = imageSize * scale;
    return {box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted};
}

QSizeF naturalSize(const QIcon& icon)
{
    if (icon.isNull())
        return {};
    const QList<QSize> sizes = icon.availableSizes();
    if (!sizes.isEmpty())
        return sizes.constFirst();
    // Scalable icons list no sizes; ask for a large one to learn the shape.
    return icon.actualSize(QSize(4096, 4096));
}

} // namespace tessarin::view
