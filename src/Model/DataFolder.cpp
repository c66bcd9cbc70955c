/*
 * Builds the paths of the product's folders and files under Documents, and makes the folders
 * owner-only. Each *Path function goes through productPath, which first calls
 * createDirectoryInSearchPath and then composes the path, so the path comes back whether or not
 * the folder could be made. The *Location functions compose the same paths without touching the
 * disk. narrowProductFolder tightens the mode of a product folder that already exists.
 */
#include "DataFolder.h"

#include "Console.h"
#include "OwnerOnly.h"
#include "SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace tessarin {
namespace {

constexpr char kProductFolder[] = "Tessarin";
constexpr char kDataFolder[] = "Tessarin/Data";
constexpr char kDatabaseFile[] = "tessarin.db";

QString firstLocation(QStandardPaths::StandardLocation directory)
{
    // Documents goes through documentsFolderPath, so an unnamed location falls back to
    // $HOME/Documents, the same folder that productPath composes.
    if (directory == QStandardPaths::DocumentsLocation)
        return documentsFolderPath();
    return QStandardPaths::writableLocation(directory);
}

QString productPath(const char* folder, const char* file)
{
    // Missing parents (a fresh account has no ~/Documents) are made too: without them no
    // setting, person or recording could ever be stored.
    if (createDirectoryInSearchPath(QString::fromLatin1(folder), true, QStandardPaths::DocumentsLocation))
        consoleLine("Tessarin folder successfully created");
    // The path is composed on its own, so it is returned even when the folder could not be made.
    QString path = documentsFolderPath() + QLatin1Char('/') + QLatin1String(folder);
    if (file)
        path += QLatin1Char('/') + QLatin1String(file);
    return path;
}

} // namespace

QString documentsFolderPath()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath() + QStringLiteral("/Documents");
    // Trailing slashes are removed but a lone "/" is kept: "/home/a/Documents/" becomes
    // "/home/a/Documents".
    while (documents.size() > 1 && documents.endsWith(QLatin1Char('/')))
        documents.chop(1);
    return documents;
}

bool createDirectoryInSearchPath(const QString& name, bool intermediates,
                                 QStandardPaths::StandardLocation directory)
{
    const QString location = firstLocation(directory);
    if (location.isEmpty())
        return false;
    // cleanPath collapses doubled separators and "." parts, so "Tessarin/Data" under
    // "/home/a/Documents" gives "/home/a/Documents/Tessarin/Data".
    const QString path = QDir::cleanPath(location + QLatin1Char('/') + name);
    if (intermediates) {
        // The platform's folder (a fresh account may lack ~/Documents) keeps the usual mode;
        // the folders below it are the product's, and private like the one asked for.
        QDir().mkpath(location);
        const QStringList parts = QDir::cleanPath(name).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString parent = QDir::cleanPath(location);
        // The loop stops before the last part, so for "Tessarin/Data" only "Tessarin" is made
        // here. The last part is made below, with its failure reported. Parents that already exist
        // keep their modes.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            parent += QLatin1Char('/') + parts[i];
            if (!QFileInfo::exists(parent))
                makeOwnerOnlyFolder(parent);
        }
    }
    // mkdir(2) rather than QDir::mkdir, because the error line gives the system's reason,
    // which QDir does not report.
    if (makeOwnerOnlyFolder(path))
        return true;
    // errno is saved before the message is built, since the calls that build it may change it.
    const int error = errno;
    consoleLine(QStringLiteral("Could not create the folder \"%1\": %2 (error %3)")
                    .arg(path, systemErrorText(error))
                    .arg(error)
                    .toStdString());
    return false;
}

QString dataFolderPath()
{
    return productPath(kDataFolder, nullptr);
}

QString setupFilePath()
{
    // The settings archive, the database and the lock file sit in the product folder itself, so
    // that folder is the one these requests make.
    return productPath(kProductFolder, "setup");
}

QString databasePath()
{
    return productPath(kProductFolder, kDatabaseFile);
}

QString instanceLockPath()
{
    return productPath(kProductFolder, "tessarin.lock");
}

void narrowProductFolder()
{
    const QString path = productFolderLocation();
    struct stat info {};
    // When stat fails, the path is not a folder, or no group or other bits are set, nothing is
    // done and nothing is printed.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || (info.st_mode & 077) == 0)
        return;
    // Worked case: st_mode 040755 masked with 07777 is 0755, printed as "0755".
    const QString was = QString::number(info.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0'));
    if (setExactMode(path, kOwnerOnlyFolderMode))
        consoleLine(QStringLiteral("The folder \"%1\" was open to other users (mode %2); it is now 0700, its owner's only.")
                        .arg(path, was)
                        .toStdString());
}

QString productFolderLocation()
{
    // No cleanPath is applied here; the path relies on documentsFolderPath returning no trailing
    // separator.
    return documentsFolderPath() + QLatin1Char('/') + QLatin1String(kProductFolder);
}

QString dataFolderLocation()
{
    return documentsFolderPath() + QLatin1Char('/') + QLatin1String(kDataFolder);
}

QString databaseLocation()
{
    return productFolderLocation() + QLatin1Char('/') + QLatin1String(kDatabaseFile);
}

} // namespace tessarin
