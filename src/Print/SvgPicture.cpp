/*
 * Splits an SVG document into shapes and captions and draws both. `read` walks the XML once,
 * keeping a stack of Contexts that carry inherited font and fill properties, transforms and
 * opacity down through open elements, and turns each qualifying <text> into an SvgCaption while
 * recording its index among all <text> elements. `withoutCaptions` walks the same document again,
 * counting <text> elements the same way and dropping the recorded ones, so the two passes must
 * count alike. The constructor hands the remaining shapes to QSvgRenderer, and `render` draws them
 * and then each caption, mapped from the viewBox onto the target as the renderer maps them.
 */
#include "SvgPicture.h"

#include "ViewDrawing.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tessarin {
namespace {

// A caption is laid out at this size and scaled to its own, as QSvgRenderer lays out its
// texts: at a few units a font's advances would be rounded to whole ones.
constexpr double kLayoutSize = 100;

// Compared with the reader's local name in both passes, so the <text> count is the same in each.
const QLatin1String kText("text");

// The properties a group hands on to the <text> elements inside it.
const QSet<QString> kInheritedProperties{
    QStringLiteral("font-family"), QStringLiteral("font-size"),    QStringLiteral("font-weight"),
    QStringLiteral("font-style"),  QStringLiteral("font-variant"), QStringLiteral("font-stretch"),
    QStringLiteral("fill"),        QStringLiteral("fill-opacity"), QStringLiteral("stroke"),
    QStringLiteral("text-anchor"), QStringLiteral("visibility"),   QStringLiteral("letter-spacing"),
    QStringLiteral("word-spacing"), QStringLiteral("direction"),   QStringLiteral("writing-mode"),
    QStringLiteral("xml:space"),
};

// Properties that change how a text is drawn in ways the picture does not draw; a <text> that
// has one with another value than these is left to the renderer.
const QHash<QString, QStringList> kPlainValues{
    {QStringLiteral("font-style"), {QStringLiteral("normal")}},
    {QStringLiteral("font-variant"), {QStringLiteral("normal")}},
    {QStringLiteral("font-stretch"), {QStringLiteral("normal")}},
    {QStringLiteral("stroke"), {QStringLiteral("none")}},
    {QStringLiteral("visibility"), {QStringLiteral("visible")}},
    {QStringLiteral("letter-spacing"), {QStringLiteral("normal"), QStringLiteral("0")}},
    {QStringLiteral("word-spacing"), {QStringLiteral("normal"), QStringLiteral("0")}},
    {QStringLiteral("direction"), {QStringLiteral("ltr")}},
    {QStringLiteral("writing-mode"), {QStringLiteral("lr"), QStringLiteral("lr-tb"), QStringLiteral("horizontal-tb")}},
    {QStringLiteral("xml:space"), {QStringLiteral("default")}},
};

// Set on an element, these reach everything inside it and are not drawn by the picture.
const QStringList kBlockingProperties{
    QStringLiteral("clip-path"), QStringLiteral("mask"), QStringLiteral("filter"), QStringLiteral("text-decoration"),
};

// Attributes of a <text> that place or stretch its characters one by one.
const QStringList kCharacterPlacement{
    QStringLiteral("dx"), QStringLiteral("dy"), QStringLiteral("rotate"), QStringLiteral("textLength"),
    QStringLiteral("lengthAdjust"),
};

std::optional<double> number(QString value)
{
    value = value.trimmed();
    if (value.endsWith(QLatin1String("px")))
        value.chop(2);
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok && std::isfinite(result) ? std::optional<double>(result) : std::nullopt;
}

// An SVG transform list ("translate(0 36.5) scale(2)"); nothing when it is not one.
std::optional<QTransform> parseTransform(const QString& list)
{
    // Each operation is a name followed by its parenthesised arguments, with optional whitespace
    // and a comma before it. The match is anchored at `at`, so anything between operations that
    // does not fit makes the whole list unreadable.
    static const QRegularExpression operation(QStringLiteral(R"(\s*,?\s*([A-Za-z]+)\s*\(([^)]*)\))"));
    static const QRegularExpression separator(QStringLiteral(R"([\s,]+)"));
    QTransform combined;
    qsizetype at = 0;
    const QString text = list.trimmed();
    while (at < text.size()) {
        const QRegularExpressionMatch m = operation.match(text, at, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return std::nullopt;
        at = m.capturedEnd();
        std::vector<double> v;
        // Arguments may be separated by spaces, commas or both. Empty parts are skipped, so "0 ,
        // 36.5" gives two numbers.
        for (const QString& part : m.captured(2).split(separator, Qt::SkipEmptyParts)) {
            const std::optional<double> value = number(part);
            if (!value)
                return std::nullopt;
            v.push_back(*value);
        }
        const QString name = m.captured(1);
        QTransform step;
        // Only SVG's argument counts are accepted. translate with three numbers, or an unknown
        // name, rejects the whole list.
        if (name == QLatin1String("matrix") && v.size() == 6)
            step = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
        else if (name == QLatin1String("translate") && (v.size() == 1 || v.size() == 2))
            step = QTransform::fromTranslate(v[0], v.size() == 2 ? v[1] : 0);
        else if (name == QLatin1String("scale") && (v.size() == 1 || v.size() == 2))
            step = QTransform::fromScale(v[0], v.size() == 2 ? v[1] : v[0]);
        else if (name == QLatin1String("rotate") && (v.size() == 1 || v.size() == 3)) {
            // rotate(a cx cy) turns about (cx, cy). QTransform applies the last-added operation to
            // a point first, so the point is moved by (-cx, -cy), rotated, then moved back.
            if (v.size() == 3)
                step.translate(v[1], v[2]);
            step.rotate(v[0]);
            if (v.size() == 3)
                step.translate(-v[1], -v[2]);
        } else if (name == QLatin1String("skewX") && v.size() == 1)
            step.shear(std::tan(v[0] * std::numbers::pi / 180), 0);
        else if (name == QLatin1String("skewY") && v.size() == 1)
            step.shear(0, std::tan(v[0] * std::numbers::pi / 180));
        else
            return std::nullopt;
        // The list's rightmost operation acts on the points first.
        combined = step * combined;
    }
    // For "translate(0 36.5) scale(2)" the point (1, 1) becomes (2, 2) and then (2, 38.5). An
    // empty list gives the identity.
    return combined;
}

// The presentation attributes of an element, with its `style` declarations over them.
QHash<QString, QString> ownProperties(const QXmlStreamAttributes& attributes)
{
    // Keys are qualified names, so "xml:space" keeps its prefix and matches the tables above.
    QHash<QString, QString> properties;
    for (const QXmlStreamAttribute& a : attributes)
        properties.insert(a.qualifiedName().toString(), a.value().toString().trimmed());
    // Declarations in `style` are inserted after the attributes and so replace those of the same
    // name, and `style` itself is removed. A declaration with no colon, or with nothing before it,
    // is ignored.
    if (properties.contains(QStringLiteral("style"))) {
        for (const QString& declaration : properties.take(QStringLiteral("style")).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype colon = declaration.indexOf(u':');
            if (colon > 0)
                properties.insert(declaration.left(colon).trimmed(), declaration.mid(colon + 1).trimmed());
        }
    }
    return properties;
}

// What an open element hands on to what lies inside it.
struct Context {
    // Holds only keys from kInheritedProperties, each with the nearest value that was not
    // "inherit".
    QHash<QString, QString> inherited;
    QTransform transform;   // onto the picture's user units
    double opacity = 1;
    bool drawable = true;   // a <text> here may be drawn as text
};

// `root` is true only for the outermost element, so only that <svg> counts as a group. A nested
// <svg> ends drawing inside it.
Context enter(const Context& parent, const QStringView name, const QHash<QString, QString>& own, bool root)
{
    Context context = parent;
    for (auto it = own.begin(); it != own.end(); ++it)
        if (kInheritedProperties.contains(it.key()) && it.value() != QLatin1String("inherit"))
            context.inherited.insert(it.key(), it.value());
    // Only what the document draws directly: not the contents of <defs>, <symbol>, <clipPath>,
    // <pattern> and the like, nor a nested viewport.
    const bool group = name == QLatin1String("g") || name == QLatin1String("a") || (root && name == QLatin1String("svg"));
    // Because the parent's flag is ANDed in, one element that is neither g, a, the root svg nor
    // the text itself (a <defs>, a <clipPath>, even a <rect>) turns drawing off for everything
    // inside it.
    context.drawable = parent.drawable && (group || name == kText);
    if (own.value(QStringLiteral("display")) == QLatin1String("none"))
        context.drawable = false;
    for (const QString& property : kBlockingProperties)
        if (own.contains(property) && own.value(property) != QLatin1String("none"))
            context.drawable = false;
    // Opacity multiplies down the tree, clamped to 0..1, so 0.5 inside 0.5 gives 0.25. An
    // unreadable value leaves the text to the renderer.
    if (own.contains(QStringLiteral("opacity"))) {
        const std::optional<double> opacity = number(own.value(QStringLiteral("opacity")));
        if (opacity)
            context.opacity *= std::clamp(*opacity, 0.0, 1.0);
        else
            context.drawable = false;
    }
    // `local * parent` applies the element's own transform first and its ancestors' after it, as
    // SVG nests them.
    if (own.contains(QStringLiteral("transform"))) {
        const std::optional<QTransform> local = parseTransform(own.value(QStringLiteral("transform")));
        if (local)
            context.transform = *local * parent.transform;
        else
            context.drawable = false;
    }
    return context;
}

// The <text> as a caption the picture draws; nothing when it is left to the renderer.
std::optional<SvgCaption> caption(const Context& context, const QHash<QString, QString>& own, const QString& words)
{
    // A caption must pass every check below. The first one that fails gives nothing, and the
    // <text> stays in the shapes for the renderer.
    if (!context.drawable)
        return std::nullopt;
    // Only the <text>'s own attributes are checked here, since these are not inherited.
    for (const QString& attribute : kCharacterPlacement)
        if (own.contains(attribute))
            return std::nullopt;
    const QHash<QString, QString>& p = context.inherited;
    // The inherited map already holds the text's own values, merged in by `enter`. An absent
    // property passes, stroke "none" passes, and stroke "#000" refuses the text.
    for (auto it = kPlainValues.begin(); it != kPlainValues.end(); ++it)
        if (p.contains(it.key()) && !it.value().contains(p.value(it.key())))
            return std::nullopt;

    SvgCaption c;
    // simplified trims and collapses white space, so "  12 \n Hz " becomes "12 Hz". A text left
    // empty is not counted as a caption.
    c.text = words.simplified();
    if (c.text.isEmpty())
        return std::nullopt;
    // A missing x or y is 0. One that is present but not a single number (a list, a percentage)
    // refuses the text.
    const std::optional<double> x = own.contains(QStringLiteral("x")) ? number(own.value(QStringLiteral("x"))) : 0.0;
    const std::optional<double> y = own.contains(QStringLiteral("y")) ? number(own.value(QStringLiteral("y"))) : 0.0;
    // font-size must be named by the text or a group and be positive: a missing one gives an empty
    // string, which number() does not read.
    const std::optional<double> size = number(p.value(QStringLiteral("font-size")));
    if (!x || !y || !size || !(*size > 0))
        return std::nullopt;
    c.baseline = {*x, *y};
    c.size = *size;
    c.transform = context.transform;

    // "'Noto Sans', sans-serif" gives Noto Sans and sans-serif; matching single or double quotes
    // around a name are stripped.
    for (QString family : p.value(QStringLiteral("font-family")).split(u',', Qt::SkipEmptyParts)) {
        family = family.trimmed();
        if (family.size() >= 2 && (family.front() == u'\'' || family.front() == u'"') && family.back() == family.front())
            family = family.mid(1, family.size() - 2);
        if (!family.isEmpty())
            c.families.append(family);
    }

    // "normal" or absent keeps QFont::Normal and "bold" gives Bold. A number from 1 to 1000 is
    // passed through as a QFont::Weight. Anything else, such as "bolder", refuses the text.
    const QString weight = p.value(QStringLiteral("font-weight"), QStringLiteral("normal"));
    if (weight == QLatin1String("bold")) {
        c.weight = QFont::Bold;
    } else if (weight != QLatin1String("normal")) {
        bool ok = false;
        const int value = weight.toInt(&ok);
        if (!ok || value < 1 || value > 1000)
            return std::nullopt;
        c.weight = QFont::Weight(value);
    }

    // Without a fill the caption stays black, SvgCaption's default.
    if (p.contains(QStringLiteral("fill"))) {
        c.color = QColor(p.value(QStringLiteral("fill")));
        if (!c.color.isValid())
            return std::nullopt;   // "none", a paint server, a colour function
    }
    // Group opacity times fill-opacity scales the colour's own alpha, so 0.5 and 0.5 draw an
    // opaque colour at alpha 0.25.
    double opacity = context.opacity;
    if (p.contains(QStringLiteral("fill-opacity"))) {
        const std::optional<double> fillOpacity = number(p.value(QStringLiteral("fill-opacity")));
        if (!fillOpacity)
            return std::nullopt;
        opacity *= std::clamp(*fillOpacity, 0.0, 1.0);
    }
    c.color.setAlphaF(float(c.color.alphaF() * opacity));

    // text-anchor defaults to start. Any value but start, middle or end refuses the text.
    const QString anchor = p.value(QStringLiteral("text-anchor"), QStringLiteral("start"));
    if (anchor == QLatin1String("middle"))
        c.anchor = Qt::AlignHCenter;
    else if (anchor == QLatin1String("end"))
        c.anchor = Qt::AlignRight;
    else if (anchor != QLatin1String("start"))
        return std::nullopt;
    return c;
}

// `valid` is true only when the whole document was read without an XML error.
struct Reading {
    bool valid = false;
    std::vector<SvgCaption> captions;
    QSet<int> drawnAsText;   // the <text> elements, counted in document order, that are captions
};

// The words of the <text> the reader stands at, up to its end; nothing when it holds more
// than words.
std::optional<QString> wordsOf(QXmlStreamReader& reader)
{
    // Expects the reader at a <text> start element and consumes up to and including its end
    // element, so the caller's walk resumes after the text. A child element such as <tspan> makes
    // the text not plain, but it is still read to its end. Comments and processing instructions
    // add nothing to the words.
    QString words;
    bool plain = true;
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            plain = false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            words += reader.text();
            break;
        default:
            break;
        }
    }
    return plain ? std::optional<QString>(words) : std::nullopt;
}

// `open` gets one Context per open element other than <text>, popped at its end element. A <text>
// is never pushed because wordsOf consumes its end element.
Reading read(const QByteArray& document)
{
    Reading reading;
    QXmlStreamReader reader(document);
    std::vector<Context> open;
    int textIndex = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QHash<QString, QString> own = ownProperties(reader.attributes());
        // An empty stack means this is the document element, which starts from a default Context.
        const Context context = enter(open.empty() ? Context{} : open.back(), reader.name(), own, open.empty());
        if (reader.name() != kText) {
            open.push_back(context);
            continue;
        }
        // Every <text> takes an index, drawn or not, as withoutCaptions counts them.
        const int index = textIndex++;
        const std::optional<QString> words = wordsOf(reader);
        if (!words)
            continue;
        if (std::optional<SvgCaption> c = caption(context, own, *words)) {
            reading.captions.push_back(std::move(*c));
            reading.drawnAsText.insert(index);
        }
    }
    // An XML error makes the whole picture invalid, even if captions were read before it.
    reading.valid = !reader.hasError();
    return reading;
}

// The document without the <text> elements drawn as text.
QByteArray withoutCaptions(const QByteArray& document, const QSet<int>& drawnAsText)
{
    // `textIndex++` sits after the name test in the && chain, so it advances only on <text> start
    // elements, as in `read`.
    QByteArray shapes;
    QXmlStreamReader reader(document);
    QXmlStreamWriter writer(&shapes);
    int textIndex = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == kText && drawnAsText.contains(textIndex++)) {
            // skipCurrentElement moves to the text's end element, which is not written, so the
            // element and its contents are both dropped.
            reader.skipCurrentElement();
            continue;
        }
        // Every other token is copied, including the document start, so QSvgRenderer gets a whole
        // document.
        if (!reader.hasError())
            writer.writeCurrentToken(reader);
    }
    return shapes;
}

// Combines onto the painter's existing transform: the caption's own transform first, then viewBox
// to target, then what the painter had.
void drawCaption(QPainter& painter, const SvgCaption& c, const QTransform& onTarget)
{
    painter.save();
    painter.setTransform(c.transform * onTarget, true);
    // With font-size 12 the scale is 0.12, so a baseline x of 50 becomes 416.67 layout units and
    // lands back at 50 once scaled.
    const double scale = c.size / kLayoutSize;
    painter.scale(scale, scale);
    QFont font = view::viewFont(painter, kLayoutSize, c.families.value(0), c.weight);
    if (c.families.size() > 1)
        font.setFamilies(c.families);
    // Measured with the painter's device metrics, the same font drawText uses, so the anchor shift
    // fits the drawn width. Middle moves left by half of it, end by all of it.
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(c.text);
    double x = c.baseline.x() / scale;
    if (c.anchor == Qt::AlignHCenter)
        x -= width / 2;
    else if (c.anchor == Qt::AlignRight)
        x -= width;
    painter.setFont(font);
    painter.setPen(c.color);
    painter.drawText(QPointF(x, c.baseline.y() / scale), c.text);
    // Restoring undoes transform, font and pen before the next caption.
    painter.restore();
}

} // namespace

// On an unreadable document every member stays empty and renderer_ stays null, so isValid is false
// and render draws nothing.
SvgPicture::SvgPicture(const QByteArray& document)
{
    Reading reading = read(document);
    if (!reading.valid)
        return;
    shapes_ = withoutCaptions(document, reading.drawnAsText);
    captions_ = std::move(reading.captions);
    // shared_ptr: copies of a picture share the one renderer, parsed once here.
    renderer_ = std::make_shared<QSvgRenderer>(shapes_);
}

bool SvgPicture::isValid() const
{
    // False also when QSvgRenderer refuses the shapes left after the captions were removed.
    return renderer_ && renderer_->isValid();
}

SvgPicture SvgPicture::fromFile(const QString& path)
{
    QFile file(path);
    // A file that does not open gives an empty document.
    return SvgPicture(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

void SvgPicture::render(QPainter& painter, const QRectF& target) const
{
    if (!isValid())
        return;
    // The shapes first, so the captions are drawn over them.
    renderer_->render(&painter, target);
    const QRectF box = renderer_->viewBoxF();
    // An empty viewBox would divide by zero below, so captions are then not drawn.
    if (box.isEmpty() || captions_.empty())
        return;
    // Moves by the viewBox origin, scales each axis on its own as the renderer stretches, then
    // moves to the target's origin. A viewBox of 0 0 200 100 on a target at (10, 20) sized 400 x
    // 100 maps (50, 40) to (110, 60).
    const QTransform onTarget = QTransform::fromTranslate(-box.x(), -box.y())
                                * QTransform::fromScale(target.width() / box.width(), target.height() / box.height())
                                * QTransform::fromTranslate(target.x(), target.y());
    for (const SvgCaption& c : captions_)
        drawCaption(painter, c, onTarget);
}

} // namespace tessarin
