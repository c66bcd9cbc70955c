#pragma once
// Every file the application keeps lives under Documents/Tessarin: the settings archive
// "setup" and the people database "tessarin.db" there, sample files and notes in its
// subfolder "Data". Each path request first tries to make its folder, so the folders come
// into being on first use, and always returns the path (no trailing separator).
//
// Console lines: "Tessarin folder successfully created" when a request made its folder,
// one error line (the folder and the system's reason) when it could not, which is also the
// case on every later request, when the folder already exists.
#include <QStandardPaths>
#include <QString>

namespace tessarin {

// Makes `name` (relative, may hold "/") inside the first location of `directory`. With
// `intermediates` the missing parents are made first, silently. True when this call made
// the folder; false (after printing why) when it could not or when it already existed.
bool createDirectoryInSearchPath(const QString& name, bool intermediates,
                                 QStandardPaths::StandardLocation directory);

// The user's Documents folder; $HOME/Documents when the platform names none.
QString documentsFolderPath();

QString dataFolderPath();   // Documents/Tessarin/Data
QString setupFilePath();    // Documents/Tessarin/setup
QString databasePath();     // Documents/Tessarin/tessarin.db
QString instanceLockPath(); // Documents/Tessarin/tessarin.lock: held by the running copy

// The same places without trying to make them (nothing printed), for code that only looks.
QString productFolderLocation();   // Documents/Tessarin
QString dataFolderLocation();      // Documents/Tessarin/Data

} // namespace tessarin
