#pragma once
// Images the widgets show by name. A name resolves to a compiled-in resource under
// ":/images/" (an SVG first, then a PNG); a name that starts with ":/" or "/" is taken as a
// path. A name that resolves to nothing gives a null icon, which the widgets draw as
// nothing.
#include <QIcon>
#include <QRectF>
#include <QString>

namespace tessarin::view {

QString imagePath(const QString& name);
QIcon namedImage(const QString& name);

// The largest rectangle of `imageSize`'s shape that fits `box`, centred in it.
QRectF aspectFitRect(QSizeF imageSize, const QRectF& box);

// The natural size of an icon (its first size, or that of an SVG's own viewport).
QSizeF naturalSize(const QIcon& icon);

} // namespace tessarin::view
