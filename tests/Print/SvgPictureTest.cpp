// An SVG picture drawn with its words as text stands as QSvgRenderer draws it: each word in
// its place, size, weight and colour, under the groups' attributes and transforms and the
// stretch of the viewBox onto the target, and what the picture cannot draw as text is still
// drawn by the renderer.
#include "DrawnText.h"
#include "NamedImage.h"
#include "PrintTestSupport.h"
#include "SvgPicture.h"

#include <QSvgRenderer>

#include <array>

namespace tessarin::testing {
namespace {

// A 400 x 250 picture stretched onto 800 x 375, two units across to one and a half down.
const QRectF kTarget(0, 0, 800, 375);

QByteArray picture(const QString& body)
{
    return (QStringLiteral(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="250" viewBox="0 0 400 250">)svg")
            + QStringLiteral(R"svg(<g font-family="Noto Sans CJK KR" fill="#22303f">)svg") + body + QStringLiteral("</g></svg>"))
        .toUtf8();
}

QImage paper(const QSizeF& size)
{
    QImage image(size.toSize(), QImage::Format_ARGB32);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    return image;
}

QImage byRenderer(const QByteArray& svg, const QRectF& target)
{
    QImage image = paper(target.size());
    QPainter painter(&image);
    QSvgRenderer(svg).render(&painter, target);
    return image;
}

QImage byPicture(const QByteArray& svg, const QRectF& target)
{
    QImage image = paper(target.size());
    QPainter painter(&image);
    SvgPicture(svg).render(painter, target);
    return image;
}

QStringList textsDrawn(const QByteArray& svg, const QRectF& target)
{
    TextRecordingDevice device(target.size().toSize(), 72);
    QPainter painter(&device);
    SvgPicture(svg).render(painter, target);
    painter.end();
    QStringList texts;
    for (const DrawnRun& run : device.runs())
        texts.append(run.text);
    return texts;
}

// The rectangle of the pixels that are not paper.
QRect inkOf(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// How much of each colour channel the ink takes from the paper: heavier for a bold face, and
// in the proportions of the ink's colour.
std::array<double, 3> inkMass(const QImage& image)
{
    std::array<double, 3> mass{};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            mass[0] += 255 - qRed(p);
            mass[1] += 255 - qGreen(p);
            mass[2] += 255 - qBlue(p);
        }
    return mass;
}

TEST_F(PrintTest, AnSvgPictureDrawsItsWordsAsTextWhereTheRendererDrawsThem)
{
    struct Case {
        const char* what;
        QString body;
        QString asText;
    };
    const Case cases[] = {
        {"start", QStringLiteral(R"svg(<text x="20" y="60" font-size="40">Tessarin 40</text>)svg"), QStringLiteral("Tessarin 40")},
        {"middle, from the group",
         QStringLiteral(R"svg(<g text-anchor="middle" font-size="30" fill="#4a6f94"><text x="200" y="140">Mittel ± 1</text></g>)svg"),
         QStringLiteral("Mittel ± 1")},
        {"end, bold, by style",
         QStringLiteral(R"svg(<text x="380" y="200" style="font-size: 30px; font-weight: bold; text-anchor: end">Ende 12</text>)svg"),
         QStringLiteral("Ende 12")},
        {"transformed", QStringLiteral(R"svg(<g transform="translate(10 20) scale(1.5)"><text x="10" y="100" font-size="20">심박변이도 (HRV)</text></g>)svg"),
         QStringLiteral("심박변이도 (HRV)")},
        {"white space", QStringLiteral("<text x=\"20\" y=\"230\" font-size=\"24\">\n  Typ\n   3  </text>"), QStringLiteral("Typ 3")},
        // Left to the renderer, which draws it as outlines.
        {"tspan", QStringLiteral(R"svg(<text x="20" y="230" font-size="24">Teil <tspan fill="#d9463b">rot</tspan></text>)svg"), {}},
        {"in defs", QStringLiteral(R"svg(<defs><text id="t" x="20" y="230" font-size="24">Vorlage</text></defs>)svg"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray svg = picture(c.body);
        ASSERT_TRUE(SvgPicture(svg).isValid());
        // Qt hands a text over in runs of one script each.
        EXPECT_EQ(textsDrawn(svg, kTarget).join(QString()), c.asText);
        const QImage byTheRenderer = byRenderer(svg, kTarget);
        const QImage byThePicture = byPicture(svg, kTarget);
        const std::array<double, 3> expectedMass = inkMass(byTheRenderer);
        const std::array<double, 3> drawnMass = inkMass(byThePicture);
        for (std::size_t channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(drawnMass[channel], expectedMass[channel], 0.1 * expectedMass[channel] + 1) << "channel " << channel;
        const QRect expected = inkOf(byTheRenderer);
        const QRect drawn = inkOf(byThePicture);
        EXPECT_EQ(drawn.isEmpty(), expected.isEmpty());
        // Unshaped, a Latin text loses its kerning: up to about 2% of its width.
        const double slack = std::max(2.0, 0.02 * expected.width());
        EXPECT_NEAR(drawn.left(), expected.left(), slack);
        EXPECT_NEAR(drawn.right(), expected.right(), slack);
        EXPECT_NEAR(drawn.top(), expected.top(), 2);
        EXPECT_NEAR(drawn.bottom(), expected.bottom(), 2);
    }
}

TEST_F(PrintTest, TheWaveTypePicturesDrawTheirLettersAsTextWhereTheRendererDrawsThem)
{
    const QRectF box(0, 0, 470, 476);   // the page's picture box, at two units a unit
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        QFile file(view::imagePath(QStringLiteral("Print_Wavetype_%1").arg(n)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        EXPECT_EQ(textsDrawn(svg, box).join(QString()), "abcde");
        const SvgPicture shown(svg);
        // Each letter alone: the picture with the shapes the renderer draws and that letter.
        for (const SvgCaption& letter : shown.captions()) {
            SCOPED_TRACE(letter.text.toStdString());
            QString alone = QString::fromUtf8(svg);
            alone.remove(QRegularExpression(QStringLiteral(R"svg(<(line|path)\b[^>]*/>)svg")));
            alone.remove(QRegularExpression(QStringLiteral("<text\\b[^>]*>(?!%1<)[a-e]</text>").arg(letter.text)));
            const QImage byTheRenderer = byRenderer(alone.toUtf8(), box);
            const QImage byThePicture = byPicture(alone.toUtf8(), box);
            const QRect inkRenderer = inkOf(byTheRenderer);
            const QRect inkPicture = inkOf(byThePicture);
            ASSERT_FALSE(inkRenderer.isEmpty());
            EXPECT_NEAR(inkMass(byThePicture)[0], inkMass(byTheRenderer)[0], 0.1 * inkMass(byTheRenderer)[0]);
            EXPECT_NEAR(inkPicture.center().x(), inkRenderer.center().x(), 1);
            EXPECT_NEAR(inkPicture.center().y(), inkRenderer.center().y(), 1);
            EXPECT_NEAR(inkPicture.height(), inkRenderer.height(), 2);
        }
    }
}

} // namespace
} // namespace tessarin::testing
