#include "CodeSpanObject.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

namespace tessarin::guides {
namespace {

constexpr int kObjectType = QTextFormat::UserObject + 1;
constexpr int kTextProperty = QTextFormat::UserProperty + 1;

// The span's font as the layout would set its text: the format's own properties over the
// document's default font, unshaped as the guide's other text.
QFont spanFont(const QTextDocument& document, const QTextFormat& format)
{
    QFont font = format.toCharFormat().font().resolve(document.defaultFont());
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

void CodeSpanObject::install(QTextDocument& document)
{
    document.documentLayout()->registerHandler(kObjectType, new CodeSpanObject(&document));
}

QTextCharFormat CodeSpanObject::formatFor(const QString& text, const QTextCharFormat& spanFormat)
{
    QTextCharFormat format = spanFormat;
    format.setObjectType(kObjectType);
    format.setProperty(kTextProperty, text);
    return format;
}

// As tall as the font's ascent, so that the object's foot, which the layout sets on the
// baseline, is where the text's baseline goes.
QSizeF CodeSpanObject::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const QFontMetricsF metrics(spanFont(*document, format), document->documentLayout()->paintDevice());
    return {metrics.horizontalAdvance(format.stringProperty(kTextProperty)), metrics.ascent()};
}

void CodeSpanObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                const QTextFormat& format)
{
    painter->save();
    painter->setFont(spanFont(*document, format));
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        painter->setPen(format.foreground().color());
    painter->drawText(QPointF(rect.left(), rect.bottom()), format.stringProperty(kTextProperty));
    painter->restore();
}

} // namespace tessarin::guides
