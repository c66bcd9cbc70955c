#include "ViewDrawing.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

namespace tessarin::view {
namespace {

QFont fontAtDpi(qreal dpi, qreal points, const QString& family, QFont::Weight weight)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    // Qt scales point sizes by the device's logical dpi; undo that so that a size is
    // measured in the device's own units, as on a 72-dpi screen.
    font.setPointSizeF(qMax<qreal>(points, 0.5) * 72.0 / (dpi > 0 ? dpi : 72.0));
    font.setWeight(weight);
    return font;
}

} // namespace

QFont viewFont(const QPaintDevice* device, qreal points, const QString& family, QFont::Weight weight)
{
    QFont font = fontAtDpi(device ? device->logicalDpiY() : 72.0, points, family, weight);
    // Shaped Latin runs of the CJK faces come out of Qt's PDF writer with digits that map
    // back to no character, so a PDF reader finds "Mar- - :" where "Mar-05-2024 14:07" is
    // printed, or "High(   )" under a graph point labelled "High(88)". The scripts of the
    // string tables print the same unshaped, and every text a view or page draws stays
    // searchable.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont viewFont(const QPainter& painter, qreal points, const QString& family, QFont::Weight weight)
{
    return viewFont(painter.device(), points, family, weight);
}

QFont widgetFont(qreal points, const QString& family, QFont::Weight weight)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return fontAtDpi(screen ? screen->logicalDotsPerInchY() : 96.0, points, family, weight);
}

} // namespace tessarin::view
