#pragma once
// What the Qt suites' fixtures share, for those suites only (the support library itself stays
// standard library only and never includes this header): the per-user state every test starts
// from. (Readable failures for texts are in QtTestPrinters.h, which every suite sees.)
#include "Bundle.h"

#include <QSettings>
#include <QString>
#include <QStringList>

namespace tessarin::testing {

// No stored defaults (so no language choice) and the compiled-in string tables read by an
// English-speaking user.
inline void resetDefaultsAndLanguage()
{
    QSettings defaults(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessarin"),
                       QStringLiteral("Tessarin"));
    defaults.clear();
    defaults.sync();
    Bundle::main().setRoot(QStringLiteral(":/i18n"));
    Bundle::main().setPreferredLanguages(QStringList{QStringLiteral("en-US")});
}

} // namespace tessarin::testing
