// The page backgrounds of every language as the pages draw them: no caption puts ink into a
// box the page fills (header values, graphs, bars, values, comment, notice, footer), two
// captions side by side on one row keep more than a word space apart, and each caption keeps
// within the room its template gives it, in the fonts the page draws it with.
#include "APGReportPrintView.h"
#include "HRVReportPrintView.h"
#include "HistoryPrintView.h"
#include "NamedImage.h"
#include "PrintTestSupport.h"
#include "ReportTemplates.h"
#include "SvgPicture.h"
#include "ViewDrawing.h"

#include <vector>

namespace tessarin::testing {
namespace {

// Less than this between two captions on one row reads as one caption.
constexpr int kRowGap = 8;   // reference units

// Matches a whole <text> element, even across lines. The lazy match stops each one at its first
// </text>.
const QRegularExpression kText(QStringLiteral("<text\\b[^>]*>.*?</text>"),
                               QRegularExpression::DotMatchesEverythingOption);
// Only self-closing shape elements match. captions() removes them so that only text draws.
const QRegularExpression kShape(QStringLiteral("<(rect|line|path|circle|ellipse|polyline|polygon|image)\\b[^>]*/>"));
// Takes the number of the first y attribute inside a text element, used as that caption's
// baseline.
const QRegularExpression kBaseline(QStringLiteral("\\by=\"([0-9.]+)\""));

struct Caption {
    QString text;
    // This is page coordinates, after captions() shifts it back from its band.
    QRect ink;   // reference units
};

// The background on the reference page as the pages draw it, one pixel a unit; `area`
// limits what is drawn.
QImage render(const QString& svg, const QRectF& area = QRectF(0, 0, 1240, 1754))
{
    // The whole picture is drawn at 1240 × 1754 units, moved so that `area` starts at the origin.
    // The image is only as big as `area`, so anything outside it is clipped.
    const SvgPicture picture(svg.toUtf8());
    EXPECT_TRUE(picture.isValid());
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    // A white fill means any pixel that differs between two renderings is ink from what one of
    // them added.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    picture.render(painter, QRectF(0, 0, 1240, 1754));
    return image;
}

// Returns the bounding box of every pixel that differs, or an empty rect when the images match.
// Both images must be the same size, since only a's size is walked.
QRect inkBetween(const QImage& a, const QImage& b)
{
    QRect ink;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Every caption's ink, each drawn alone in a band around its baseline.
std::vector<Caption> captions(const QString& svg)
{
    QString bare = svg;
    // Shapes are gone, so each pair of renderings below differs only by text.
    bare.replace(kShape, QString());
    std::vector<QRegularExpressionMatch> texts;
    for (auto it = kText.globalMatch(bare); it.hasNext();)
        texts.push_back(it.next());
    std::vector<Caption> found;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        QString alone = bare;
        // Removing from the last match backwards keeps the earlier match offsets, taken on `bare`,
        // still pointing at their text.
        for (std::size_t j = texts.size(); j-- > 0;)
            if (j != i)
                alone.replace(texts[j].capturedStart(), texts[j].capturedLength(), QString());
        // `alone` holds just this caption and `none` holds no caption. Their difference is this
        // caption's ink alone.
        QString none = alone;
        none.replace(kText, QString());
        const double baseline = kBaseline.match(texts[i].captured(0)).captured(1).toDouble();
        // The band runs from 64 units above the floored baseline to 32 below it, across the full
        // width. For example, baseline 300.5 gives y 236..332. Rendering only this band keeps the
        // scan short.
        const QRectF band(0, std::floor(baseline) - 64, 1240, 96);
        const QRect ink = inkBetween(render(alone, band), render(none, band));
        QString text = texts[i].captured(0);
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        // A caption that puts no ink in its band is skipped. Ink found is shifted by the band's
        // top back to page coordinates.
        if (!ink.isEmpty())
            found.push_back({text, ink.translated(0, int(band.top()))});
    }
    return found;
}

struct Background {
    // Looked up with view::imagePath, as the page draws it.
    QString image;   // the name the page draws
    std::vector<std::pair<const char*, PageBox>> boxes;
};

std::vector<Background> backgrounds()
{
    std::vector<std::pair<const char*, PageBox>> apg{
        {"name", ReportHeaderLayout::name},
        {"gender and age", ReportHeaderLayout::genderAge},
        {"date", ReportHeaderLayout::date},
        {"pulse graph", APGReportLayout::ptgGraph},
        {"APG graph", APGReportLayout::apgGraph},
        {"mean heart rate", APGReportLayout::meanHeartRate},
        {"wave type", APGReportLayout::waveTypeCaption},
        {"wave-type picture", APGReportLayout::waveTypePicture},
        {"SP score", APGReportLayout::spScore},
        {"SP bar", APGReportLayout::spGraph},
        {"RBV score", APGReportLayout::rbvScore},
        {"RBV bar", APGReportLayout::rbvGraph},
        {"comment", APGReportLayout::comment},
        {"notice", APGReportLayout::notice},
        {"footer", APGReportLayout::footer},
    };
    const auto& bounds = APGReportLayout::typeColumnBounds;
    // One type-share box for each pair of neighbouring bounds, the same columns the APG test
    // prints into.
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
        apg.push_back({"type share", {bounds[i], bounds[i + 1], APGReportLayout::typeRowTop, APGReportLayout::typeRowBottom}});

    std::vector<std::pair<const char*, PageBox>> hrv{
        {"name", ReportHeaderLayout::name},
        {"gender and age", ReportHeaderLayout::genderAge},
        {"date", ReportHeaderLayout::date},
        {"heart-rate graph", HRVReportLayout::hrvGraph},
        {"mean heart rate", HRVReportLayout::meanHeartRate},
        {"ectopic beats", HRVReportLayout::artifact},
        {"stress score", HRVReportLayout::stressScore},
        {"comment", HRVReportLayout::comment},
        {"notice", HRVReportLayout::notice},
        {"footer", HRVReportLayout::footer},
    };
    // Each bar box is listed under the role "bar".
    for (const PageBox& bar : HRVReportLayout::bars)
        hrv.push_back({"bar", bar});

    std::vector<std::pair<const char*, PageBox>> history{
        {"name title", HistoryPrintLayout::nameTitle}, {"name", HistoryPrintLayout::name},
        {"gender title", HistoryPrintLayout::genderTitle}, {"gender", HistoryPrintLayout::gender},
        {"age title", HistoryPrintLayout::ageTitle}, {"age", HistoryPrintLayout::age},
        {"notice", HistoryPrintLayout::notice}, {"footer", HistoryPrintLayout::footer},
    };
    // Five date boxes, for c = 0 to 4.
    for (std::int64_t c = 0; c < 5; ++c)
        history.push_back({"date", HistoryPrintLayout::dateBox(c)});
    // Each history row has a title box and a graph box.
    for (std::size_t row = 0; row < HistoryPrintLayout::rows.size(); ++row) {
        history.push_back({"row title", HistoryPrintLayout::rowTitleBox(row)});
        history.push_back({"row graph", HistoryPrintLayout::graphBox(row)});
    }
    // The APG and HRV backgrounds are looked up per language through localized. The history
    // background keeps one name in every language.
    return {{localized(QStringLiteral("print_apg")), apg},
            {localized(QStringLiteral("print_hrv")), hrv},
            {QStringLiteral("print_history"), history}};
}

// For each language and background, the page is rendered with and without its captions. No box may
// show a pixel that differs. Then every pair of captions that share a row must keep at least
// kRowGap apart.
TEST_F(PrintTest, NoCaptionOfABackgroundReachesIntoABoxOrItsNeighbour)
{
    for (LanguageType language : {LanguageType::KOREAN, LanguageType::ENGLISH, LanguageType::CHINESE,
                                  LanguageType::JAPANESE, LanguageType::GERMANY}) {
        useLanguage(language);
        for (const Background& background : backgrounds()) {
            SCOPED_TRACE(background.image.toStdString());
            QFile file(view::imagePath(background.image));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString svg = QString::fromUtf8(file.readAll());
            QString withoutCaptions = svg;
            withoutCaptions.replace(kText, QString());
            const QImage page = render(svg);
            const QImage bare = render(withoutCaptions);
            for (const auto& [role, box] : background.boxes) {
                // toAlignedRect rounds outward, so pixels the box only partly covers are checked
                // too.
                const QRect area = QRectF(QPointF(box.x1, box.y1), QPointF(box.x2, box.y2)).toAlignedRect();
                const QRect ink = inkBetween(page.copy(area), bare.copy(area));
                EXPECT_TRUE(ink.isEmpty()) << "caption ink in the " << role << " box " << box.x1 << ".." << box.x2
                                           << " x " << box.y1 << ".." << box.y2 << " at "
                                           << ink.translated(area.topLeft()).x() << ", "
                                           << ink.translated(area.topLeft()).y();
            }
            const std::vector<Caption> found = captions(svg);
            for (std::size_t i = 0; i < found.size(); ++i)
                for (std::size_t j = i + 1; j < found.size(); ++j) {
                    const QRect& a = found[i].ink;
                    const QRect& b = found[j].ink;
                    // Two captions share a row when their vertical ranges overlap.
                    const bool oneRow = a.top() <= b.bottom() && b.top() <= a.bottom();
                    // QRect::right() is left + width − 1, so the larger difference is one more
                    // than the blank columns between them. For example, right 100 and left 105
                    // leave columns 101..104 blank, so the gap is 4. Captions that overlap across
                    // give a negative gap.
                    const int gap = std::max(a.left() - b.right(), b.left() - a.right()) - 1;
                    EXPECT_FALSE(oneRow && gap < kRowGap)
                        << "\"" << found[i].text.toStdString() << "\" and \"" << found[j].text.toStdString()
                        << "\" are " << gap << " units apart";
                }
        }
    }
}

// How wide the page draws `caption`, in the picture's units: in its family, weight and size,
// unshaped, as every text of a page.
double drawnWidth(const SvgCaption& caption)
{
    QImage sheet(1, 1, QImage::Format_ARGB32);
    sheet.setDotsPerMeterX(2835);
    sheet.setDotsPerMeterY(2835);
    constexpr double kMeasured = 100;
    const QFont font = view::viewFont(&sheet, kMeasured, caption.families.value(0), caption.weight);
    return QFontMetricsF(font, &sheet).horizontalAdvance(caption.text) * caption.size / kMeasured;
}

TEST_F(PrintTest, EveryCaptionOfAReportBackgroundKeepsWithinItsRoom)
{
    for (LanguageType language : {LanguageType::KOREAN, LanguageType::ENGLISH, LanguageType::CHINESE,
                                  LanguageType::JAPANESE, LanguageType::GERMANY}) {
        useLanguage(language);
        for (const char* page : {"print_apg", "print_hrv"}) {
            SCOPED_TRACE(std::string(page) + " in " + tableCode(language).toStdString());
            const SvgPicture picture = SvgPicture::fromFile(view::imagePath(localized(QLatin1String(page))));
            ASSERT_TRUE(picture.isValid());
            const std::vector<SvgCaption>& drawn = picture.captions();
            // `next` walks the drawn captions in step with the template texts. Each text uses up
            // one or two of them.
            std::size_t next = 0;
            // The build sets a caption as it is or in two lines, in the template's order.
            for (const TemplateText& text : templateTexts(QLatin1String(page), tableCode(language))) {
                ASSERT_LT(next, drawn.size()) << "\"" << text.words.toStdString() << "\" is not drawn";
                std::size_t lines = 1;
                // A drawn caption that differs from the text must be the first of two lines.
                // Joined with a space or without one, the two lines must give back the text.
                if (drawn[next].text != text.words) {
                    ASSERT_LT(next + 1, drawn.size());
                    const QString first = drawn[next].text;
                    const QString second = drawn[next + 1].text;
                    ASSERT_TRUE(first + u' ' + second == text.words || first + second == text.words)
                        << "\"" << text.words.toStdString() << "\" is drawn as \"" << first.toStdString() << "\"";
                    lines = 2;
                }
                // Widths are checked only when the template gives the text a room, and then line
                // by line.
                for (std::size_t i = next; text.room && i < next + lines; ++i)
                    EXPECT_LE(drawnWidth(drawn[i]), *text.room) << drawn[i].text.toStdString() << " at " << drawn[i].size;
                next += lines;
            }
            // Every drawn caption must belong to some template text. None may be left over.
            EXPECT_EQ(next, drawn.size());
        }
    }
}

} // namespace
} // namespace tessarin::testing
