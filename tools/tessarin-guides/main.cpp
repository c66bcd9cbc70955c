// Renders one guide from its Markdown source into an A4 PDF:
//   tessarin-guides <source.md> <output.pdf> <font family> [font file...]
// The font family is the one that draws the guide's language (Noto Sans CJK KR, SC or JP);
// the PDF embeds the glyphs it uses, so a viewer needs no font of its own. The font files are
// loaded first: the build passes its copies of the CJK faces (tools/tessarin-cjk-fonts), so
// that the guide's text reads back as the characters printed, as the report pages do.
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

QString firstHeading(const QString& markdown)
{
    for (const QString& line : markdown.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    return {};
}

bool isBlockStart(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1String("- "))
        || trimmed.startsWith(QLatin1String("* ")) || trimmed.startsWith(QLatin1Char('|'));
}

// Chinese and Japanese set no space between words, Korean and the Latin languages do.
bool joinsWithoutSpace(QChar last, QChar first)
{
    const auto closeSet = [](QChar c) {
        const QChar::Script script = c.script();
        return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana
            || (c.unicode() >= 0x3000 && c.unicode() <= 0x303f) || (c.unicode() >= 0xff00 && c.unicode() <= 0xffef);
    };
    return closeSet(last) && closeSet(first);
}

// The sources wrap paragraphs and list items at about 100 columns for review; the text
// document would keep those breaks, so the lines of one block are joined first.
QString joinWrappedLines(const QString& markdown)
{
    QStringList blocks;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!blocks.isEmpty() && !isBlockStart(trimmed) && !blocks.last().trimmed().isEmpty()
            && !blocks.last().trimmed().startsWith(QLatin1Char('#'))) {
            QString& previous = blocks.last();
            if (!joinsWithoutSpace(previous.back(), trimmed.front()))
                previous += QLatin1Char(' ');
            previous += trimmed;
            continue;
        }
        blocks.append(line);
    }
    return blocks.join(QLatin1Char('\n'));
}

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

    QTextDocument document;
    document.setDefaultFont(font);
    document.setMarkdown(joinWrappedLines(markdown));

    const QString output = QString::fromLocal8Bit(argv[2]);
    QPdfWriter writer(output);
    writer.setResolution(kResolutionDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    writer.setTitle(firstHeading(markdown));
    writer.setCreator(QStringLiteral("Tessarin"));
    document.print(&writer);
    if (!QFile::exists(output)) {
        std::fprintf(stderr, "tessarin-guides: %s was not written\n", argv[2]);
        return 1;
    }
    return 0;
}
