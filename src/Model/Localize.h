#pragma once
// The language of the screen texts and the lookup of every localized text.
//
// The chosen code lives in the user defaults (QSettings, organisation and application
// "Tessarin") under "LCLCurrentLanguageKey", absent until a language other than the one
// in force is chosen; without it the user's first preferred localization applies, else
// "en". A lookup answers from the current language's folder, or with the key itself when
// that folder has no such key; the "Base" folder answers only when the current language
// has no folder at all. Nothing is cached between lookups except the parsed tables, so a
// change of language shows at the next lookup.
#include "Bundle.h"
#include "LocalizedFormat.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace tessarin {

inline constexpr char kLCLCurrentLanguageKey[] = "LCLCurrentLanguageKey";
inline constexpr char kLCLLanguageChangeNotification[] = "LCLLanguageChangeNotification";

// Posts the language-change notification (nothing in the program listens to it yet).
class LanguageNotifier : public QObject {
    Q_OBJECT
signals:
    void languageChanged(const QString& notificationName);
};

class Localize {
public:
    static QStringList availableLanguages(bool excludeBase = false);
    static QString currentLanguage();
    // An unavailable code is replaced by the default language; the language in force
    // changes nothing; otherwise the code is stored at once and the change is posted.
    static void setCurrentLanguage(const QString& code);
    static QString defaultLanguage();
    static void resetCurrentLanguageToDefault();
    // The name of the language `id` in the current language; "" for an unknown one.
    static QString displayNameForLanguage(const QString& id);

    static LanguageNotifier& notifier();
};

// The text for `key` in `table` (default "Localizable") of `bundle` (default the
// application bundle), by the folder rules above.
QString localized(const QString& key, const QString& table = QString(), const Bundle& bundle = Bundle::main());

// The text for `key`, formatted with `arguments` by the checked formatter: a translation
// whose placeholders do not fit the arguments shows as it stands.
QString localizedFormat(const QString& key, const FormatArguments& arguments, const QString& table = QString(),
                        const Bundle& bundle = Bundle::main());

// The one-argument form; the tables hold no plural rules, so this is plain formatting.
QString localizedPlural(const QString& key, const FormatArgument& argument, const QString& table = QString(),
                        const Bundle& bundle = Bundle::main());

} // namespace tessarin
