/*
 * Finds a guide's PDF as a readable file in the first listed folder that has it, and hands its
 * file URL to a UrlOpener. The desktop opener is one static instance, shared by every GuideOpener
 * built with the default argument.
 */
#include "GuideOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace tessarin::platform {
namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

} // namespace

UrlOpener& UrlOpener::desktop()
{
    static DesktopUrlOpener opener;
    return opener;
}

QStringList defaultGuideFolders()
{
    const QDir executable(QCoreApplication::applicationDirPath());
    return {executable.filePath(QStringLiteral("guides")),
            QDir::cleanPath(executable.filePath(QStringLiteral("../share/tessarin/guides")))};
}

GuideOpener::GuideOpener(UrlOpener& opener, QStringList folders)
    : opener_(opener), folders_(std::move(folders))
{
}

QString GuideOpener::guidePath(const QString& resourceName) const
{
    // Empty names, names holding either separator, and ".." give an empty path, so openGuide
    // reports them as Missing.
    if (resourceName.isEmpty() || resourceName.contains(QLatin1Char('/')) || resourceName.contains(QLatin1Char('\\'))
        || resourceName == QLatin1String(".."))
        return {};
    for (const QString& folder : folders_) {
        const QFileInfo file(QDir(folder).filePath(resourceName + QStringLiteral(".pdf")));
        // A directory named "<name>.pdf" or an unreadable file is skipped, and the search goes on
        // to the next folder.
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return {};
}

GuideOpening GuideOpener::openGuide(const QString& resourceName)
{
    const QString path = guidePath(resourceName);
    // The default GuideOpening is Missing with no path; the opener is never asked.
    if (path.isEmpty())
        return {};
    const bool opened = opener_.open(QUrl::fromLocalFile(path));
    return {opened ? GuideOpening::Outcome::Opened : GuideOpening::Outcome::NotOpened, path};
}

} // namespace tessarin::platform
