/*
 * Runs the process-wide start steps. Every process gets the number locale and the application's
 * names and version. Only a process with a QGuiApplication then loads fonts and takes on the
 * interface language. loadCjkFonts tries the font copies first and falls back to the installed
 * faces, telling stderr which way it went and why.
 */
#include "ProcessStartUp.h"

#include "LanguageSwitch.h"
#include "Localize.h"
#include "NumberLocale.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

namespace tessarin {

namespace {

void loadCjkFonts(const QStringList& fontFolders, const QStringList& installedCjkFonts)
{
    const CjkFontCopies copies = loadCjkFontCopies(fontFolders);
    if (copies.outcome == CjkFontCopies::Outcome::Loaded)
        return;
    if (copies.outcome == CjkFontCopies::Outcome::Failed)
        std::fprintf(stderr, "tessarin: the copies of the CJK fonts are not used: %s.\n", qPrintable(copies.failure));
    // Reached when the copies were not found or failed to load. The message depends on whether
    // installed faces exist and on whether the copies were missing or broken.
    if (!ensureCjkFonts(installedCjkFonts))
        std::fputs("tessarin: no Noto Sans CJK font found; Korean, Chinese and Japanese texts may not show.\n", stderr);
    else if (copies.outcome == CjkFontCopies::Outcome::NotFound)
        std::fprintf(stderr,
                     "tessarin: the copies of the CJK fonts are missing from %s; the text of printed Chinese and "
                     "Japanese pages may read back as other characters.\n",
                     qPrintable(fontFolders.join(QStringLiteral(", "))));
    else
        std::fputs("tessarin: the installed Noto Sans CJK faces draw instead; the text of printed Chinese and "
                   "Japanese pages may read back as other characters.\n",
                   stderr);
}

} // namespace

void startUp(const QStringList& fontFolders, const QStringList& installedCjkFonts)
{
    keepNumbersWithADecimalPoint();
    QCoreApplication::setOrganizationName(QLatin1String(kApplicationName));
    QCoreApplication::setApplicationName(QLatin1String(kApplicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARIN_VERSION));

    // A process whose application object has no GUI stops here, before fonts and language.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    loadCjkFonts(fontFolders, installedCjkFonts);
    applyInterfaceLanguage(Localize::currentLanguage());
}

} // namespace tessarin
