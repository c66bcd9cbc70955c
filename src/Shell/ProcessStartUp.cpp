#include "ProcessStartUp.h"

#include "NumberLocale.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

namespace tessarin {

void startUp(const QStringList& fontFolders)
{
    keepNumbersWithADecimalPoint();
    QCoreApplication::setOrganizationName(QLatin1String(kApplicationName));
    QCoreApplication::setApplicationName(QLatin1String(kApplicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSARIN_VERSION));

    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (!ensureCjkFonts())
        std::fputs("tessarin: no Noto Sans CJK font found; Korean, Chinese and Japanese texts may not show.\n", stderr);
    else if (!loadCjkFontCopies(fontFolders))
        std::fprintf(stderr,
                     "tessarin: the copies of the CJK fonts are missing from %s; the text of printed Chinese and "
                     "Japanese pages may read back as other characters.\n",
                     qPrintable(fontFolders.join(QStringLiteral(", "))));
}

} // namespace tessarin
