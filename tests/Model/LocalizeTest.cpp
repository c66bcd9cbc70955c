/*
 * Tests how strings are looked up and how the language is chosen. Each test writes its own
 * Localizable.json tables into "<code>.lproj" folders of a temporary directory, and that directory
 * is installed as the main bundle's root. The current language follows the preferred languages
 * until a value is stored under kLCLCurrentLanguageKey in the Tessarin settings. A lookup reads
 * the current language's folder, uses Base only when that folder is missing, and otherwise returns
 * the key itself. Setting a language stores it and posts languageChanged only when the language in
 * force changes.
 */
#include "Localize.h"

#include "ModelTestCase.h"

#include <QTemporaryDir>

namespace tessarin {
namespace {

// A bundle of its own in a temporary folder, installed as the application bundle.
class LocalizeTest : public testing::ModelTestCase {
protected:
    void SetUp() override
    {
        ModelTestCase::SetUp();
        // A temporary directory that could not be made stops the test here, before its path
        // becomes the bundle root.
        ASSERT_TRUE(m_root.isValid());
        Bundle::main().setRoot(m_root.path());
    }

    void addTable(const QString& code, const QByteArray& json)
    {
        // writeFile makes the ".lproj" folder too, so a language becomes available with its first
        // table.
        ASSERT_TRUE(writeFile(m_root.path() + "/" + code + ".lproj/Localizable.json", json));
        // Setting the root again after the write makes a table written over an earlier one, as the
        // damaged-table test does with "en", take effect.
        Bundle::main().setRoot(m_root.path());   // forget parsed tables
    }

    static void prefer(const QStringList& languages) { Bundle::main().setPreferredLanguages(languages); }

    static QSettings defaults()
    {
        // The stored language choice lives in these settings, and ModelTestCase clears it before
        // and after each test.
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tessarin", "Tessarin");
    }

    QTemporaryDir m_root;
};

TEST_F(LocalizeTest, CurrentLanguageFollowsThePreferencesUntilOneIsStored)
{
    addTable("Base", R"({"k": "base"})");
    addTable("de", R"({"k": "deutsch"})");
    addTable("en", R"({"k": "english"})");
    // "de-DE" finds the "de" folder by its language part, so the first preference wins over "en".
    prefer({"de-DE", "en"});
    EXPECT_EQ(Localize::currentLanguage(), "de");
    EXPECT_EQ(localized("k"), "deutsch");

    // With only "fr-FR" preferred and no "fr" folder, the default falls to "en"; a stored "de"
    // then wins over the preferences.
    prefer({"fr-FR"});
    EXPECT_EQ(Localize::defaultLanguage(), "en");
    defaults().setValue(kLCLCurrentLanguageKey, "de");
    EXPECT_EQ(Localize::currentLanguage(), "de");
}

TEST_F(LocalizeTest, PreferencesMatchByCodeThenScriptThenLanguage)
{
    for (const char* code : {"Base", "zh-Hans", "ko", "ja"})
        addTable(code, "{}");
    // "zh_SG" shows an underscore is read like a hyphen. A preference with no match, an empty list
    // and "Base" all give "en", though no "en" folder exists here.
    const std::pair<QStringList, const char*> cases[] = {
        {{"zh-CN"}, "zh-Hans"}, {{"zh_SG"}, "zh-Hans"}, {{"zh-Hans-CN"}, "zh-Hans"}, {{"ko-KR"}, "ko"},
        {{"fr", "ja-JP"}, "ja"}, {{"zh-TW"}, "en"},     {{}, "en"},                  {{"Base"}, "en"},
    };
    for (const auto& [preferences, expected] : cases) {
        prefer(preferences);
        EXPECT_EQ(Localize::defaultLanguage(), expected) << preferences.join(',').toStdString();
    }
}

TEST_F(LocalizeTest, LookupUsesTheLanguageFolderOrBaseOnlyWhenThatFolderIsMissing)
{
    addTable("Base", R"({"only_base": "from base", "both": "base both"})");
    addTable("ko", R"({"both": "한국어"})");
    defaults().setValue(kLCLCurrentLanguageKey, "ko");
    EXPECT_EQ(localized("both"), "한국어");
    EXPECT_EQ(localized("only_base"), "only_base");   // no per-key fallback to Base
    EXPECT_EQ(localized("absent"), "absent");

    defaults().setValue(kLCLCurrentLanguageKey, "ja");   // no "ja" folder
    // The "ja" folder is missing, so the Base table stands in for it as a whole.
    EXPECT_EQ(localized("only_base"), "from base");
    EXPECT_EQ(localized("absent"), "absent");
}

TEST_F(LocalizeTest, WithoutAnyFolderEveryLookupGivesItsKey)
{
    // With no folder at all, the language is "en" and no language is listed.
    EXPECT_EQ(Localize::currentLanguage(), "en");
    EXPECT_TRUE(Localize::availableLanguages().isEmpty());
    EXPECT_EQ(localized("IDS_ANY"), "IDS_ANY");
}

TEST_F(LocalizeTest, DamagedTableOrOtherTableGivesTheKey)
{
    addTable("en", R"({"k": "v", "n": 5)");   // truncated JSON
    EXPECT_EQ(localized("k"), "k");
    addTable("en", R"({"k": "v", "n": 5})");
    EXPECT_EQ(localized("k"), "v");
    EXPECT_EQ(localized("n"), "n");   // a value that is no text is no entry
    // A table name other than the default has no file here, so the key comes back.
    EXPECT_EQ(localized("k", "Other"), "k");
}

TEST_F(LocalizeTest, SetCurrentLanguageStoresOnlyAChangeAndPostsIt)
{
    addTable("Base", "{}");
    addTable("en", "{}");
    addTable("ko", "{}");
    QStringList posted;
    const auto connection = QObject::connect(&Localize::notifier(), &LanguageNotifier::languageChanged,
                                             [&posted](const QString& name) { posted << name; });

    Localize::setCurrentLanguage("en");   // the language in force
    // Setting the language already in force stores nothing and posts nothing.
    EXPECT_FALSE(defaults().contains(kLCLCurrentLanguageKey));
    EXPECT_EQ(posted.count(), 0);

    Localize::setCurrentLanguage("ko");
    EXPECT_EQ(defaults().value(kLCLCurrentLanguageKey).toString(), "ko");
    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(posted.front(), kLCLLanguageChangeNotification);

    Localize::setCurrentLanguage("fr");   // unavailable: the default instead
    // The default "en" differs from the "ko" in force, so it is stored and posted, the second
    // post.
    EXPECT_EQ(defaults().value(kLCLCurrentLanguageKey).toString(), "en");
    EXPECT_EQ(posted.count(), 2);

    // "Base" can be chosen outright; that change and the reset to "en" post the third and fourth
    // times.
    Localize::setCurrentLanguage("Base");
    EXPECT_EQ(Localize::currentLanguage(), "Base");
    Localize::resetCurrentLanguageToDefault();
    EXPECT_EQ(Localize::currentLanguage(), "en");
    EXPECT_EQ(posted.count(), 4);
    QObject::disconnect(connection);
}

TEST_F(LocalizeTest, StoredValueThatIsNoTextCountsAsAbsent)
{
    addTable("ko", "{}");
    // A list stored under the key is not text, so the default "en" applies although a "ko" folder
    // exists.
    defaults().setValue(kLCLCurrentLanguageKey, QStringList{"ko", "en"});
    EXPECT_EQ(Localize::currentLanguage(), "en");
}

TEST_F(LocalizeTest, AvailableLanguagesCanLeaveBaseOut)
{
    for (const char* code : {"Base", "en", "ko"})
        addTable(code, "{}");
    EXPECT_EQ(Localize::availableLanguages(), (QStringList{"Base", "en", "ko"}));
    // Passing true leaves the Base folder out of the list.
    EXPECT_EQ(Localize::availableLanguages(true), (QStringList{"en", "ko"}));
}

TEST(DisplayNameTest, NamesComeInTheLanguageInForce)
{
    // ":/i18n" is a Qt resource path, the tables compiled into the program.
    Bundle::main().setRoot(":/i18n");
    QSettings defaults(QSettings::NativeFormat, QSettings::UserScope, "Tessarin", "Tessarin");
    defaults.setValue(kLCLCurrentLanguageKey, "ko");
    EXPECT_EQ(Localize::displayNameForLanguage("de"), QStringLiteral("독일어"));
    defaults.setValue(kLCLCurrentLanguageKey, "de");
    EXPECT_EQ(Localize::displayNameForLanguage("ja"), "Japanisch");
    // A code with no known name gives an empty text.
    EXPECT_EQ(Localize::displayNameForLanguage("xx-YY"), "");
    // This test has no fixture to reset the settings, so it removes the stored choice itself.
    defaults.remove(kLCLCurrentLanguageKey);
}

} // namespace
} // namespace tessarin
