#include "AppFonts.h"

#include <QApplication>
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
