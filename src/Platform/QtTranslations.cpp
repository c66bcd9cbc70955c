/*
 * Keeps at most one Qt translator installed. Each call removes and deletes the translator
 * installed before, then loads and installs the catalogue for the new language when there is one.
 * The translator lives in a function-local static, so the next call can find it again.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace tessarin::platform {
namespace {

// The one that is installed, so that a change of language takes it out again.
std::unique_ptr<QTranslator>& installedTranslation()
{
    static std::unique_ptr<QTranslator> translation;
    return translation;
}

} // namespace

QString qtCatalogueLanguage(const QString& languageCode)
{
    if (languageCode == QLatin1String("zh-Hans"))
        return QStringLiteral("zh_CN");
    // Only these codes and "zh-Hans" have a catalogue; "en" or "fr" give an empty string.
    for (const char* code : {"ko", "ja", "de"})
        if (languageCode == QLatin1String(code))
            return languageCode;
    return {};
}

QtTranslationOutcome useQtTranslation(const QString& languageCode, const QString& folder)
{
    std::unique_ptr<QTranslator>& installed = installedTranslation();
    // The old translator goes before the new language is looked at. Switching to English, or to a
    // language whose catalogue is missing, leaves Qt in English, not in the previous language.
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QString language = qtCatalogueLanguage(languageCode);
    if (language.isEmpty())
        return QtTranslationOutcome::English;
    auto translation = std::make_unique<QTranslator>();
    const QString catalogue = QStringLiteral("qt_") + language;
    if (!translation->load(catalogue, folder)) {
        std::fprintf(stderr,
                     "tessarin: Qt's own dialogs stay in English: there is no %s.qm in %s (Debian's "
                     "qt6-translations-l10n holds it)\n",
                     qPrintable(catalogue), qPrintable(folder));
        return QtTranslationOutcome::Missing;
    }
    QCoreApplication::installTranslator(translation.get());
    installed = std::move(translation);
    return QtTranslationOutcome::Loaded;
}

} // namespace tessarin::platform
