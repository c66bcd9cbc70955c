#pragma once
// An SVG picture as a printed page draws it: its shapes through QSvgRenderer, its words as
// text of the page's own, so that a PDF reader finds them (the report backgrounds' titles,
// labels and axis values, the wave-type pictures' letters).
//
// QSvgRenderer cannot give a PDF its words: it lays a <text> out with the painter's pen as
// the text's outline pen, and its default pen is a solid line (with no brush), so Qt's text
// layout draws every glyph as an outline path; shaped, the CJK faces' Latin digits would not
// read back either (ViewDrawing.h). The picture therefore hands QSvgRenderer the document
// without its words and draws each <text> itself, unshaped, where and as the renderer would:
// the same font family, size, weight and fill, the baseline at its x and y, aligned by its
// text-anchor, under the same transforms from the viewBox onto the target. The document stays
// the one source of every position.
//
// A <text> is drawn as text when it holds nothing but its words and names its font size,
// with the font and fill attributes (also in `style`) and the transforms this reads: text
// inside <defs>, a <tspan>, a list of positions, a stroke, a fill that is not a colour or a
// transform this does not know are left to the renderer, which draws them as outlines.
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <memory>
#include <vector>

class QPainter;
class QSvgRenderer;

namespace tessarin {

// One <text> of the picture, in the picture's own user units.
struct SvgCaption {
    QString text;        // with its white space collapsed, as SVG shows it
    QPointF baseline;    // x and y of the element: where its anchor stands on its baseline
    QTransform transform;   // of the element and its groups, onto the picture's user units
    QStringList families;
    double size = 0;     // font-size, in user units
    QFont::Weight weight = QFont::Normal;
    QColor color = Qt::black;
    Qt::Alignment anchor = Qt::AlignLeft;   // text-anchor start, middle or end
};

class SvgPicture {
public:
    // The picture of an SVG document; an unreadable one is not valid and draws nothing.
    explicit SvgPicture(const QByteArray& document);
    // The picture in the file at `path` (a resource path too).
    static SvgPicture fromFile(const QString& path);

    bool isValid() const;
    // The words drawn as text, in document order.
    const std::vector<SvgCaption>& captions() const { return captions_; }
    // The document without those words: what QSvgRenderer draws.
    const QByteArray& shapes() const { return shapes_; }

    // The picture's viewBox stretched onto `target`, as QSvgRenderer::render draws it.
    void render(QPainter& painter, const QRectF& target) const;

private:
    QByteArray shapes_;
    std::shared_ptr<QSvgRenderer> renderer_;   // of the shapes, read once
    std::vector<SvgCaption> captions_;
};

} // namespace tessarin
