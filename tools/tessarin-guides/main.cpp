// Renders one guide from its Markdown source into an A4 PDF:
//   tessarin-guides <source.md> <output.pdf> <font family> [font file...]
// The font family is the one that draws the guide's language (Noto Sans CJK KR, SC or JP);
// the PDF embeds the glyphs it uses, so a viewer needs no font of its own. The font files are
// loaded first: the build passes its copies of the CJK faces (tools/tessarin-cjk-fonts), so
// that the guide's text reads back as the characters printed, as the report pages do.
#include "GuideDocument.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr int kResolutionDpi = 300;
// The text document keeps a margin of 2 cm of its own inside the printable page.
constexpr qreal kMarginMm = 0;
constexpr qreal kBodyPoints = 11;

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: tessarin-guides <source.md> <output.pdf> <font family> [font file...]\n", stderr);
        return 2;
    }
    // Qt lists the installed faces on first use; a face loaded after them takes the place of
    // an installed one of the same family and style, one loaded before is hidden by it.
    QFontDatabase::families();
    for (int i = 4; i < argc; ++i) {
        if (QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[i])) < 0) {
            std::fprintf(stderr, "tessarin-guides: cannot load the font %s\n", argv[i]);
            return 1;
        }
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "tessarin-guides: cannot read %s: %s\n", argv[1], qPrintable(source.errorString()));
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    QFont font;
    font.setFamilies({QString::fromLocal8Bit(argv[3]), QStringLiteral("Noto Sans CJK KR")});
    font.setPointSizeF(kBodyPoints);
    // Drawn unshaped, as the report pages are (ViewDrawing.h): the CJK faces' substitutions
    // give Latin text digits that no character names, so "HRV, 3 or 5 minutes" read back
    // "HRV, or minutes", under a Korean or Chinese locale punctuation and ideographs alike,
    // and the "fi" ligature reads back as U+FB01. Unshaped, every glyph is the character
    // map's, named after its character.
    font.setStyleStrategy(QFont::PreferNoShaping);

    QTextDocument document;
    tessarin::guides::composeGuide(document, markdown, font);

    const QString output = QString::fromLocal8Bit(argv[2]);
    QPdfWriter writer(output);
    writer.setResolution(kResolutionDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    writer.setTitle(tessarin::guides::firstHeading(markdown));
    writer.setCreator(QStringLiteral("Tessarin"));
    document.print(&writer);
    if (!QFile::exists(output)) {
        std::fprintf(stderr, "tessarin-guides: %s was not written\n", argv[2]);
        return 1;
    }
    return 0;
}
