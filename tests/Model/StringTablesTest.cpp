// The compiled-in string tables: every language has the same keys with real texts, and
// every key that the code looks up by a literal exists in all of them.
#include "Bundle.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace tessarin {
namespace {

// Every table code, in the order Bundle::localizations is expected to return them. Base counts as
// a language here and needs the same keys as the others.
const QStringList kLanguages{"Base", "de", "en", "ja", "ko", "zh-Hans"};

QJsonObject table(const QString& code)
{
    // Tables are read from the compiled-in Qt resource rather than the source tree. A missing
    // table gives an empty object, which the key comparisons then report.
    QFile file(":/i18n/" + code + ".lproj/Localizable.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // On a parse error the document is null, so the test fails and an empty object comes back.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << code.toStdString() << ": " << error.errorString().toStdString();
    return document.object();
}

// Keys written as literals at a lookup: localized("KEY"), localizedFormat(u"KEY"_s, ...),
// localized(QStringLiteral("KEY")).
QSet<QString> keysLookedUpInTheSources()
{
    // Matches localized, localised, localizedFormat or localizedPlural in any letter case, whose
    // first argument is a string literal, optionally wrapped in QStringLiteral or QLatin1String or
    // prefixed with u. A key containing a quote or backslash, or one built at run time, is not
    // found and so is not checked.
    static const QRegularExpression lookup(
        R"re(\blocali[sz]ed(?:Format|Plural)?\(\s*(?:QStringLiteral\(\s*|QLatin1String\(\s*|u)?"([^"\\]+)")re",
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> keys;
    QDirIterator it(QStringLiteral(TESSARIN_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = lookup.globalMatch(text); match.hasNext();)
            keys.insert(match.next().captured(1));
    }
    return keys;
}

TEST(StringTablesTest, EveryLanguageIsCompiledIn)
{
    EXPECT_EQ(Bundle(":/i18n").localizations(), kLanguages);
}

TEST(StringTablesTest, EveryTableHasTheSameKeysWithTexts)
{
    const QJsonObject base = table("Base");
    ASSERT_FALSE(base.isEmpty());
    const QStringList keys = base.keys();
    for (const QString& code : kLanguages) {
        const QJsonObject entries = table(code);
        // keys() returns the keys sorted, so this compares key sets regardless of their order in
        // the file.
        EXPECT_EQ(entries.keys(), keys) << code.toStdString();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            EXPECT_TRUE(it.value().isString()) << code.toStdString() << " " << it.key().toStdString();
            // A text made only of whitespace counts as missing.
            EXPECT_FALSE(it.value().toString().trimmed().isEmpty()) << code.toStdString() << " " << it.key().toStdString();
        }
    }
}

TEST(StringTablesTest, NoKeyIsWrittenTwice)
{
    // A JSON object keeps one of two equal keys silently; a second copy added by a later
    // change could then replace a text unnoticed.
    static const QRegularExpression keyAtLineStart(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*:)re",
                                                   QRegularExpression::MultilineOption);
    for (const QString& code : kLanguages) {
        QFile file(":/i18n/" + code + ".lproj/Localizable.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << code.toStdString();
        QSet<QString> seen;
        // Keys are counted from the raw text, because parsing would already have dropped a
        // duplicate. Only keys at the start of a line are seen.
        for (auto match = keyAtLineStart.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();) {
            const QString key = match.next().captured(1);
            EXPECT_FALSE(seen.contains(key)) << code.toStdString() << " " << key.toStdString();
            seen.insert(key);
        }
        // Equal counts confirm that the line pattern found every key the parser saw.
        EXPECT_EQ(seen.size(), table(code).size()) << code.toStdString();
    }
}

TEST(StringTablesTest, EveryKeyTheCodeLooksUpExists)
{
    const QSet<QString> keys = keysLookedUpInTheSources();
    for (const QString& code : kLanguages) {
        const QJsonObject entries = table(code);
        for (const QString& key : keys)
            EXPECT_TRUE(entries.contains(key)) << "\"" << key.toStdString() << "\" missing from " << code.toStdString();
    }
}

} // namespace
} // namespace tessarin
