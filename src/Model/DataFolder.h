#pragma once
// Every file the application keeps lives under Documents/Tessarin: the settings archive
// "setup" and the people database "tessarin.db" there, sample files and notes in its
// subfolder "Data". Each path request first tries to make its folder, so the folders come
// into being on first use, and always returns the path (no trailing separator).
//
// Console lines: "Tessarin folder successfully created" when a request made its folder,
// one error line (the folder and the system's reason) when it could not, which is also the
// case on every later request, when the folder already exists.
//
// The folders hold other people's health data: each one a request makes is 0700, whatever
// the umask (OwnerOnly.h), and narrowProductFolder() closes an existing one at start-up.
#include <QStandardPaths>
#include <QString>

namespace tessarin {

// Makes `name` (relative, may hold "/") inside the first location of `directory`, 0700. With
// `intermediates` the missing parents are made first, silently: the location itself with the
// usual mode, the folders of `name` 0700. True when this call made
// the folder; false (after printing why) when it could not or when it already existed.
bool createDirectoryInSearchPath(const QString& name, bool intermediates,
                                 QStandardPaths::StandardLocation directory);

// The user's Documents folder; $HOME/Documents when the platform names none.
QString documentsFolderPath();

QString dataFolderPath();   // Documents/Tessarin/Data
QString setupFilePath();    // Documents/Tessarin/setup
QString databasePath();     // Documents/Tessarin/tessarin.db
QString instanceLockPath(); // Documents/Tessarin/tessarin.lock: held by the running copy

// At start-up: a product folder that other users may read or enter (made before its folders
// were private, or opened by hand) is narrowed to 0700, with a console line. The files in it
// keep their modes, since the folder guards them now. A mode that cannot be changed is told
// on the console, and the start goes on.
void narrowProductFolder();

// The same places without trying to make them (nothing printed), for code that only looks.
QString productFolderLocation();   // Documents/Tessarin
QString dataFolderLocation();      // Documents/Tessarin/Data
QString databaseLocation();        // Documents/Tessarin/tessarin.db

} // namespace tessarin
