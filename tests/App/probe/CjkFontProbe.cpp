// The program's start-up in a process of its own, for the tests of where the CJK faces come
// from (a process keeps the faces it has loaded, so each case needs a fresh one):
//
//   tessarin_cjk_font_probe <copy folder> [--no-installed-fonts]
//
// starts up with the font copies looked for in <copy folder> only; --no-installed-fonts
// gives it no installed font files to fall back on, as on a machine without fonts-noto-cjk
// (the test's fontconfig lists none either). Then it prints what draws "高" for each cut and
// weight the program uses, and for the application's default font, a line each:
//
//   <family>|<normal or bold>|<family of the face drawing 高>|<its weight>|<its glyph>|radicals <mapped|unmapped>
//
// Glyph 0 is the empty box; the weight is QFont's (400 regular, 700 bold). The copies map no
// radical, the installed faces do. The start-up's
// own messages go to stderr.
#include "AppFonts.h"
#include "ProcessStartUp.h"

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>

#include <cstdio>
#include <cstring>

namespace {

void printWhatDraws(const QString& label, const QFont& font)
{
    QTextLayout layout(QString::fromUtf8("高"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const QRawFont face = runs.isEmpty() ? QRawFont() : runs.front().rawFont();
    const quint32 glyph = runs.isEmpty() ? 0 : runs.front().glyphIndexes().value(0);
    std::printf("%s|%s|%s|%d|%u|radicals %s\n", qPrintable(label), font.bold() ? "bold" : "normal",
                qPrintable(face.familyName()), int(face.weight()), glyph,
                face.supportsCharacter(U'⾼') ? "mapped" : "unmapped");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: tessarin_cjk_font_probe <copy folder> [--no-installed-fonts]\n", stderr);
        return 2;
    }
    const bool noInstalledFonts = argc > 2 && std::strcmp(argv[2], "--no-installed-fonts") == 0;
    QGuiApplication app(argc, argv);
    tessarin::startUp({QString::fromLocal8Bit(argv[1])},
                      noInstalledFonts ? QStringList() : tessarin::installedCjkFontFiles());
    for (const QString& family : tessarin::interfaceFontFamilies(QStringLiteral("ko"))) {
        for (const bool bold : {false, true}) {
            QFont font(family);
            font.setBold(bold);
            printWhatDraws(family, font);
        }
    }
    printWhatDraws(QStringLiteral("default"), QGuiApplication::font());
    return 0;
}
