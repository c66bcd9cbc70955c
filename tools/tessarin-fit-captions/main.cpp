// Fits the captions of a report background into their room:
//   tessarin-fit-captions <in.svg> <out.svg>
// See README.md for the attributes a template gives its captions.
#include <QDomDocument>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Widths are measured at this pixel size and scaled: without hinting a text's width grows
// in proportion to its size, and a large size loses no precision to rounding.
constexpr int kMeasureSize = 1000;
constexpr double kLineStep = 1.2;   // of the font size, from one baseline to the next
constexpr double kSmallestShare = 0.5;

// Where Debian's fonts-noto-cjk puts the faces the string tables name, for a system whose
// fontconfig does not list them.
const char* const kInstalledFonts[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
};

void fail(const QString& message)
{
    std::fprintf(stderr, "tessarin-fit-captions: %s\n", qPrintable(message));
    std::exit(1);
}

// A presentation attribute of `element` or of the nearest group that sets it.
QString inherited(const QDomElement& element, const QString& name)
{
    for (QDomNode node = element; node.isElement(); node = node.parentNode())
        if (node.toElement().hasAttribute(name))
            return node.toElement().attribute(name);
    return {};
}

double number(const QDomElement& element, const QString& name, const QString& value)
{
    bool ok = false;
    const double result = value.toDouble(&ok);
    if (!ok || !std::isfinite(result))
        fail(QStringLiteral("\"%1\" is not a number in %2 of \"%3\"").arg(value, name, element.text()));
    return result;
}

class CaptionFont {
public:
    explicit CaptionFont(const QDomElement& text)
    {
        const QString family = inherited(text, QStringLiteral("font-family"));
        if (!QFontDatabase::families().contains(family)) {
            for (const char* file : kInstalledFonts)
                QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (!QFontDatabase::families().contains(family))
                fail(QStringLiteral("the font \"%1\" of \"%2\" is not installed").arg(family, text.text()));
        }
        QFont font(family);
        font.setPixelSize(kMeasureSize);
        font.setHintingPreference(QFont::PreferNoHinting);
        // Unshaped, as the pages draw their captions (src/Print/SvgPicture.h): without the
        // kerning of shaped text a Latin caption runs up to about 1% wider.
        font.setStyleStrategy(QFont::PreferNoShaping);
        const QString weight = inherited(text, QStringLiteral("font-weight"));
        if (weight == QLatin1String("bold"))
            font.setWeight(QFont::Bold);
        else if (!weight.isEmpty() && weight != QLatin1String("normal"))
            font.setWeight(QFont::Weight(int(number(text, QStringLiteral("font-weight"), weight))));
        metrics_.emplace(font);
    }
    // The width of `line` at `size` user units.
    double width(const QString& line, double size) const
    {
        return metrics_->horizontalAdvance(line) * size / kMeasureSize;
    }

private:
    std::optional<QFontMetricsF> metrics_;
};

struct Lines {
    QStringList texts;
    double widest = 0;   // at a size of 1
};

// The ways `text` breaks into two lines where its script allows, first line shortest first.
std::vector<Lines> twoLineBreaks(const QString& text, const CaptionFont& font)
{
    std::vector<Lines> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary()) {
        const QString first = text.left(at).trimmed();
        const QString second = text.mid(at).trimmed();
        if (!first.isEmpty() && !second.isEmpty())
            breaks.push_back({{first, second}, std::max(font.width(first, 1), font.width(second, 1))});
    }
    return breaks;
}

// Two lines as a reader wraps them: the first line as long as it may be at `size` and the
// second within the room too; else the two lines whose wider one is narrowest, to be made
// smaller. Nothing when the text has no place to break.
std::optional<Lines> twoLines(const QString& text, const CaptionFont& font, double size, double room)
{
    const std::vector<Lines> breaks = twoLineBreaks(text, font);
    for (auto it = breaks.rbegin(); it != breaks.rend(); ++it)
        if (it->widest * size <= room)
            return *it;
    const auto narrowest = std::min_element(breaks.begin(), breaks.end(),
                                            [](const Lines& a, const Lines& b) { return a.widest < b.widest; });
    return narrowest == breaks.end() ? std::nullopt : std::optional<Lines>(*narrowest);
}

// Fits one caption: one line, two lines, or a smaller font.
void fit(QDomElement text)
{
    const double room = number(text, QStringLiteral("data-fit-width"), text.attribute(QStringLiteral("data-fit-width")));
    const bool mayWrap = text.attribute(QStringLiteral("data-fit-lines")) == QLatin1String("2");
    text.removeAttribute(QStringLiteral("data-fit-width"));
    text.removeAttribute(QStringLiteral("data-fit-lines"));
    const QString caption = text.text().simplified();
    const double size = number(text, QStringLiteral("font-size"), inherited(text, QStringLiteral("font-size")));
    const CaptionFont font(text);

    Lines lines{{caption}, font.width(caption, 1)};
    if (lines.widest * size <= room)
        return;
    if (mayWrap) {
        if (const std::optional<Lines> two = twoLines(caption, font, size, room); two && two->widest < lines.widest)
            lines = *two;
    }
    double fitted = size;
    if (lines.widest * size > room) {
        // Tenths of a unit, rounded down, so that the caption is never wider than its room.
        fitted = std::floor(room / lines.widest * 10) / 10;
        if (fitted < size * kSmallestShare)
            fail(QStringLiteral("\"%1\" needs %2 units at size %3; its room is %4")
                     .arg(caption).arg(lines.widest * size, 0, 'f', 1).arg(size).arg(room));
        text.setAttribute(QStringLiteral("font-size"), QString::number(fitted, 'f', 1));
    }
    if (lines.texts.size() == 1)
        return;
    const double baseline = number(text, QStringLiteral("y"), text.attribute(QStringLiteral("y")));
    const double step = fitted * kLineStep;
    QDomElement second = text.cloneNode(false).toElement();
    while (text.hasChildNodes())
        text.removeChild(text.firstChild());
    text.appendChild(text.ownerDocument().createTextNode(lines.texts[0]));
    text.setAttribute(QStringLiteral("y"), QString::number(baseline - step / 2, 'f', 1));
    second.appendChild(text.ownerDocument().createTextNode(lines.texts[1]));
    second.setAttribute(QStringLiteral("y"), QString::number(baseline + step / 2, 'f', 1));
    text.parentNode().insertAfter(second, text);
}

} // namespace

int main(int argc, char** argv)
{
    // The document keeps its attributes in a hash: with a seed of its own for each run, every
    // build would write them in another order.
    QHashSeed::setDeterministicGlobalSeed();
    // Fonts need a platform, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3)
        fail(QStringLiteral("usage: tessarin-fit-captions <in.svg> <out.svg>"));
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(input.fileName()));
    QDomDocument document;
    QString error;
    int line = 0;
    if (!document.setContent(input.readAll(), &error, &line))
        fail(QStringLiteral("%1:%2: %3").arg(input.fileName()).arg(line).arg(error));

    // Collected first: fitting inserts the second lines beside the captions.
    QList<QDomElement> captions;
    const QDomNodeList texts = document.elementsByTagName(QStringLiteral("text"));
    for (int i = 0; i < texts.size(); ++i)
        if (texts.at(i).toElement().hasAttribute(QStringLiteral("data-fit-width")))
            captions.append(texts.at(i).toElement());
    for (const QDomElement& caption : captions)
        fit(caption);

    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(document.toByteArray(2)) < 0
        || !output.flush())
        fail(QStringLiteral("cannot write %1").arg(output.fileName()));
    return 0;
}
