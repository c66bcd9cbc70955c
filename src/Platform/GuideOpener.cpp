#include "GuideOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace tessarin::platform {
namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const QUrl& url) override { QDesktopServices::openUrl(url); }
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
    if (resourceName.isEmpty() || resourceName.contains(QLatin1Char('/')) || resourceName.contains(QLatin1Char('\\'))
        || resourceName == QLatin1String(".."))
        return {};
    for (const QString& folder : folders_) {
        const QFileInfo file(QDir(folder).filePath(resourceName + QStringLiteral(".pdf")));
        if (file.isFile() && file.isReadable())
            return file.absoluteFilePath();
    }
    return {};
}

bool GuideOpener::openGuide(const QString& resourceName)
{
    const QString path = guidePath(resourceName);
    if (path.isEmpty())
        return false;
    opener_.open(QUrl::fromLocalFile(path));
    return true;
}

} // namespace tessarin::platform
