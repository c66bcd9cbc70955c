#pragma once
// The application's localized string tables: one folder "<code>.lproj" per language under
// a root (the compiled-in resources ":/i18n" in the application, a temporary folder in
// tests), each holding tables "<table>.json" of flat key-to-text objects. The default table
// is "Localizable".
//
// A bundle's content is fixed while it lives, so parsed tables are kept; setRoot() starts
// afresh.
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace tessarin {

class Bundle {
public:
    explicit Bundle(QString root);

    // The application bundle, over the compiled-in resources unless a test moved its root.
    static Bundle& main();

    const QString& root() const { return m_root; }
    void setRoot(QString root);

    // The language codes that have a folder, in name order ("Base" among them).
    QStringList localizations() const;
    bool hasLocalization(const QString& code) const;

    // The text for `key` in the table of the folder `code`; empty when the folder has no
    // such table or the table no such key.
    std::optional<QString> text(const QString& code, const QString& table, const QString& key) const;

    // The user's language preferences matched against localizations(), best first: exact
    // code, then language and script ("zh-CN" gives "zh-Hans"), then the language alone.
    QStringList preferredLocalizations() const;

    // The user's language preferences, from the system locale unless a test set them.
    QStringList preferredLanguages() const;
    void setPreferredLanguages(std::optional<QStringList> languages) { m_preferred = std::move(languages); }

private:
    const QHash<QString, QString>* loadTable(const QString& code, const QString& table) const;

    QString m_root;
    std::optional<QStringList> m_preferred;
    mutable std::map<QString, std::optional<QHash<QString, QString>>> m_tables;
};

} // namespace tessarin
