#include "AppFonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

namespace tessarin {
namespace {

const QString kKorean = QStringLiteral("Noto Sans CJK KR");
const QString kChinese = QStringLiteral("Noto Sans CJK SC");
const QString kJapanese = QStringLiteral("Noto Sans CJK JP");

// Where Debian's fonts-noto-cjk puts them.
const QStringList kInstalledFiles{
    QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"),
    QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"),
};

const QStringList kCopyFiles{QStringLiteral("NotoSansCJK-Regular.ttc"), QStringLiteral("NotoSansCJK-Bold.ttc")};

bool hasCjkFamily()
{
    return QFontDatabase::families().contains(kKorean);
}

} // namespace

QStringList interfaceFontFamilies(const QString& languageCode)
{
    if (languageCode == QLatin1String("zh-Hans"))
        return {kChinese, kJapanese, kKorean};
    if (languageCode == QLatin1String("ja"))
        return {kJapanese, kChinese, kKorean};
    return {kKorean, kJapanese, kChinese};
}

QStringList defaultFontFolders()
{
    const QDir executable(QCoreApplication::applicationDirPath());
    return {executable.filePath(QStringLiteral("fonts")),
            QDir::cleanPath(executable.filePath(QStringLiteral("../share/tessarin/fonts")))};
}

bool loadCjkFontCopies(const QStringList& folders)
{
    // Qt lists the installed faces on first use; a face loaded after them takes the place of
    // an installed one of the same family and style, one loaded before is hidden by it.
    QFontDatabase::families();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (!QFileInfo(dir.filePath(kCopyFiles.front())).isFile())
            continue;
        bool loaded = true;
        for (const QString& file : kCopyFiles)
            loaded = QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0 && loaded;
        return loaded;
    }
    return false;
}

bool ensureCjkFonts()
{
    if (hasCjkFamily())
        return true;
    for (const QString& file : kInstalledFiles)
        if (QFileInfo(file).isReadable())
            QFontDatabase::addApplicationFont(file);
    return hasCjkFamily();
}

void applyInterfaceFont(const QString& languageCode)
{
    QFont font = QApplication::font();
    font.setFamilies(interfaceFontFamilies(languageCode));
    QApplication::setFont(font);
}

} // namespace tessarin
