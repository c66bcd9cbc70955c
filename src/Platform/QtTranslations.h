#pragma once
// Qt's own words in the program's language: the buttons, labels and titles of the dialogs Qt
// draws itself (the print dialog, the page set-up, the save panel) and of its standard menus.
// They come from Qt's translation catalogues (Debian's qt6-translations-l10n), "qt_<language>"
// in Qt's translations folder, which names the catalogues of the modules it covers (qtbase,
// qtmultimedia) and loads them with it. Every language of the program has one; English is
// Qt's own and needs none.
#include <QLibraryInfo>
#include <QString>

namespace tessarin::platform {

// The catalogue suffix for one of the program's language codes ("zh-Hans" gives "zh_CN");
// empty for English and for a code Qt's catalogues do not know.
QString qtCatalogueLanguage(const QString& languageCode);

enum class QtTranslationOutcome {
    Loaded,    // Qt now speaks the language
    English,   // English asked for: Qt's own words
    Missing,   // no catalogue for the language in the folder: Qt speaks English
};

// Replaces the Qt translation installed before with the one for `languageCode`, from `folder`.
// Called on the main thread, with an application object, at start and at every change of
// language. A missing catalogue is said on stderr, with the package that holds it.
QtTranslationOutcome useQtTranslation(const QString& languageCode,
                                      const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace tessarin::platform
