/*
 * Reads the language settings from the user defaults and the main bundle, and looks up texts for
 * the current language. currentLanguage falls back to defaultLanguage. setCurrentLanguage stores
 * its choice through the shared QSettings and posts it through the single notifier. localized
 * picks a folder of a bundle by the current language before asking that folder for the key, and
 * the format helpers pass the text they get to formatChecked.
 */
#include "Localize.h"

#include <QSettings>

namespace tessarin {
namespace {

constexpr char kDefaultTable[] = "Localizable";
constexpr char kBaseLocalization[] = "Base";

// One object for the whole run: making a QSettings costs more than the whole lookup, and
// every QSettings of the process shares one view of the file, so a value written anywhere
// is read here at once.
QSettings& userDefaults()
{
    static QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tessarin"),
                              QStringLiteral("Tessarin"));
    return settings;
}

} // namespace

QStringList Localize::availableLanguages(bool excludeBase)
{
    QStringList codes = Bundle::main().localizations();
    if (excludeBase)
        codes.removeOne(QLatin1String(kBaseLocalization));
    return codes;
}

QString Localize::currentLanguage()
{
    const QVariant stored = userDefaults().value(QLatin1String(kLCLCurrentLanguageKey));
    // Only a stored text counts; an absent key, or a value of another type, gives the default
    // language.
    if (stored.typeId() == QMetaType::QString)
        return stored.toString();
    return defaultLanguage();
}

void Localize::setCurrentLanguage(const QString& code)
{
    const QString language = availableLanguages().contains(code) ? code : defaultLanguage();
    // currentLanguage already falls back to the default, so choosing the default while nothing is
    // stored writes nothing and the key stays absent.
    if (language == currentLanguage())
        return;
    QSettings& defaults = userDefaults();
    defaults.setValue(QLatin1String(kLCLCurrentLanguageKey), language);
    defaults.sync();
    emit notifier().languageChanged(QLatin1String(kLCLLanguageChangeNotification));
}

QString Localize::defaultLanguage()
{
    const QStringList preferred = Bundle::main().preferredLocalizations();
    // Only the first preferred localization is tried: preferred fr then de, with de and en
    // available, gives en.
    if (!preferred.isEmpty() && availableLanguages().contains(preferred.front()))
        return preferred.front();
    return QStringLiteral("en");
}

void Localize::resetCurrentLanguageToDefault()
{
    setCurrentLanguage(defaultLanguage());
}

QString Localize::displayNameForLanguage(const QString& id)
{
    // The names live in the string tables, so each is written in the language in force.
    const QString key = QStringLiteral("LCL_LANGUAGE_NAME_") + id;
    const QString name = localized(key);
    // localized answers with the key itself when no table has it, so equality marks an unknown
    // language.
    return name == key ? QString() : name;
}

LanguageNotifier& Localize::notifier()
{
    static LanguageNotifier instance;
    return instance;
}

QString localized(const QString& key, const QString& table, const Bundle& bundle)
{
    const QString tableName = table.isEmpty() ? QString::fromLatin1(kDefaultTable) : table;
    const QString language = Localize::currentLanguage();
    QString folder;
    // The folder is chosen before the key is looked up: when the current language's folder exists
    // but lacks the key, Base is not asked and the key comes back.
    if (bundle.hasLocalization(language))
        folder = language;
    else if (bundle.hasLocalization(QLatin1String(kBaseLocalization)))
        folder = QLatin1String(kBaseLocalization);
    else
        return key;
    return bundle.text(folder, tableName, key).value_or(key);
}

QString localizedFormat(const QString& key, const FormatArguments& arguments, const QString& table, const Bundle& bundle)
{
    return formatChecked(localized(key, table, bundle), arguments);
}

QString localizedPlural(const QString& key, const FormatArgument& argument, const QString& table, const Bundle& bundle)
{
    return formatChecked(localized(key, table, bundle), {argument});
}

} // namespace tessarin
