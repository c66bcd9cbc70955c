/*
 * Finds and reads the localized string tables under a root folder and orders the available
 * language folders by the user's preferences. loadTable reads each "<code>.lproj/<table>.json"
 * once and caches the outcome by its full path, a failed read included, so text() never touches
 * the same file twice. setRoot() empties that cache. preferredLocalizations() takes the folder
 * list from localizations() and matches each preference against it in up to three tries.
 */
#include "Bundle.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstdio>

namespace tessarin {
namespace {

// localizations() chops sizeof minus one characters, the suffix without its terminating null (6),
// so "de.lproj" gives "de".
constexpr char kFolderSuffix[] = ".lproj";

// "zh-Hans" for any Simplified-Chinese preference (zh-CN, zh-SG, zh-Hans-*).
QString languageAndScript(const QString& preference)
{
    // QLocale supplies the likely script when only a region is given, so "zh-CN" resolves to
    // Simplified Han. Any language other than Chinese gives an empty string, which the add step in
    // preferredLocalizations() ignores.
    const QLocale locale(preference);
    if (locale.language() == QLocale::Chinese)
        return locale.script() == QLocale::TraditionalHanScript ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
    return {};
}

} // namespace

Bundle::Bundle(QString root)
    : m_root(std::move(root))
{
}

Bundle& Bundle::main()
{
    // A function-local static, built on the first call. A test's setRoot() on it changes what
    // every later caller sees.
    static Bundle bundle(QStringLiteral(":/i18n"));
    return bundle;
}

void Bundle::setRoot(QString root)
{
    m_root = std::move(root);
    // The cache is keyed by paths under the old root. Clearing it makes the next lookup read from
    // the new root, and it leaves any table pointer handed out earlier dangling.
    m_tables.clear();
}

QStringList Bundle::localizations() const
{
    QStringList codes;
    // Only folders whose names match "*.lproj" are listed, in name order. A file of that pattern
    // is left out.
    const QStringList folders = QDir(m_root).entryList({QStringLiteral("*.lproj")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders)
        codes << folder.chopped(int(sizeof kFolderSuffix) - 1);
    return codes;
}

bool Bundle::hasLocalization(const QString& code) const
{
    // An empty code is refused at once; otherwise the path checked would be the root plus
    // "/.lproj".
    return !code.isEmpty() && QDir(m_root + QLatin1Char('/') + code + QLatin1String(kFolderSuffix)).exists();
}

const QHash<QString, QString>* Bundle::loadTable(const QString& code, const QString& table) const
{
    const QString path = m_root + QLatin1Char('/') + code + QLatin1String(kFolderSuffix) + QLatin1Char('/') + table
                       + QStringLiteral(".json");
    // A table read once, whether it succeeded or failed, is never read again while the cache
    // lives.
    auto found = m_tables.find(path);
    if (found == m_tables.end()) {
        std::optional<QHash<QString, QString>> entries;
        QFile file(path);
        // A file that cannot be opened is remembered as absent without any console line. Only
        // content that is not a JSON object prints one.
        if (file.open(QIODevice::ReadOnly)) {
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
            if (document.isObject()) {
                entries.emplace();
                const QJsonObject object = document.object();
                // Values that are not strings (numbers, nested objects) are dropped silently, so
                // their keys read as missing.
                for (auto it = object.begin(); it != object.end(); ++it)
                    if (it.value().isString())
                        entries->insert(it.key(), it.value().toString());
            } else {
                std::fprintf(stderr, "string table %s: %s\n", qPrintable(path), qPrintable(error.errorString()));
            }
        }
        // The entry is stored even when `entries` is empty, so a missing or broken table stays
        // missing without another read.
        found = m_tables.emplace(path, std::move(entries)).first;
    }
    // The pointer points into a std::map node, which insertions never move. It stays valid until
    // setRoot() clears the map.
    return found->second ? &*found->second : nullptr;
}

std::optional<QString> Bundle::text(const QString& code, const QString& table, const QString& key) const
{
    const auto* entries = loadTable(code, table);
    // A missing table and a missing key both give nullopt, so a caller cannot tell them apart.
    if (!entries)
        return std::nullopt;
    const auto found = entries->constFind(key);
    if (found == entries->constEnd())
        return std::nullopt;
    return *found;
}

QStringList Bundle::preferredLanguages() const
{
    // A list set by a test replaces the system's languages entirely; an empty one means no
    // preferences at all.
    return m_preferred ? *m_preferred : QLocale::system().uiLanguages();
}

QStringList Bundle::preferredLocalizations() const
{
    const QStringList available = localizations();
    QStringList result;
    const auto add = [&](const QString& code) {
        // "Base", unavailable codes and codes already taken are skipped, so each code appears
        // once, in the order of the first preference that chose it.
        if (!code.isEmpty() && code != QLatin1String("Base") && available.contains(code) && !result.contains(code))
            result << code;
    };
    for (QString preference : preferredLanguages()) {
        // Underscores become hyphens, so "pt_BR" matches the folder "pt-BR".
        preference.replace(QLatin1Char('_'), QLatin1Char('-'));
        const int before = int(result.size());
        add(preference);
        // Each fallback runs only when the tries before it added nothing for this preference. With
        // folders "zh" and "zh-Hans", "zh-CN" misses exactly and then adds "zh-Hans", so "zh" is
        // not added for it. "de-AT" with only "de" misses the first two tries and adds "de".
        if (result.size() == before)
            add(languageAndScript(preference));
        if (result.size() == before)
            add(preference.section(QLatin1Char('-'), 0, 0));
    }
    return result;
}

} // namespace tessarin
