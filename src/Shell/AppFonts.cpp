#include "AppFonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <optional>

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

// The big-endian number of `bytes` bytes at `at`, or nothing past the end of the file.
std::optional<quint32> numberAt(QFile& file, qint64 at, int bytes)
{
    if (!file.seek(at))
        return {};
    const QByteArray data = file.read(bytes);
    if (data.size() != bytes)
        return {};
    quint32 value = 0;
    for (const char byte : data)
        value = value << 8 | quint8(byte);
    return value;
}

// Why the font collection in `file` is not whole, or an empty text. Qt loads a copy cut short
// (an interrupted build or copy) as long as the face names survive, and its faces then draw
// empty boxes or nothing; a few hundred bytes of table directories tell it beforehand.
QString collectionFault(QFile& file)
{
    constexpr quint32 kCollectionTag = 0x74746366;   // "ttcf"
    const std::optional<quint32> faces = numberAt(file, 8, 4);
    // A collection holds a few faces; a count past any real one is a garbled header.
    if (numberAt(file, 0, 4) != kCollectionTag || !faces || *faces == 0 || *faces > 256)
        return QStringLiteral("is not a font collection");
    for (quint32 face = 0; face < *faces; ++face) {
        const std::optional<quint32> directory = numberAt(file, 12 + qint64(face) * 4, 4);
        const std::optional<quint32> tables = directory ? numberAt(file, qint64(*directory) + 4, 2) : std::nullopt;
        if (!tables)
            return QStringLiteral("is cut short (it ends inside its table directories)");
        for (quint32 table = 0; table < *tables; ++table) {
            const qint64 record = qint64(*directory) + 12 + qint64(table) * 16;
            const std::optional<quint32> offset = numberAt(file, record + 8, 4);
            const std::optional<quint32> length = numberAt(file, record + 12, 4);
            if (!offset || !length || qint64(*offset) + *length > file.size())
                return QStringLiteral("is cut short (its tables run past its end)");
        }
    }
    return {};
}

// Loads one copy and appends its id to `loaded`; returns why it cannot serve, or an empty
// text. Qt refuses a file without saying why, so what can be told beforehand is told first.
QString loadCopy(const QString& path, QList<int>& loaded)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1 is missing").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a file").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read (%2)").arg(path, file.errorString());
    if (file.size() == 0)
        return QStringLiteral("%1 is empty").arg(path);
    if (const QString fault = collectionFault(file); !fault.isEmpty())
        return path + QLatin1Char(' ') + fault;
    file.close();
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return QStringLiteral("%1 is not a font that Qt can load (damaged or cut short)").arg(path);
    loaded.append(id);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    for (const QString& family : {kKorean, kChinese, kJapanese})
        if (!families.contains(family))
            return QStringLiteral("%1 holds no face of %2").arg(path, family);
    return {};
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

QStringList installedCjkFontFiles()
{
    return kInstalledFiles;
}

CjkFontCopies loadCjkFontCopies(const QStringList& folders)
{
    // Qt lists the installed faces on first use; a face loaded after them takes the place of
    // an installed one of the same family and style, one loaded before is hidden by it.
    QFontDatabase::families();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const bool holdsACopy = std::any_of(kCopyFiles.cbegin(), kCopyFiles.cend(),
                                            [&](const QString& file) { return QFileInfo::exists(dir.filePath(file)); });
        if (!holdsACopy)
            continue;
        QList<int> loaded;
        for (const QString& file : kCopyFiles) {
            const QString failure = loadCopy(dir.filePath(file), loaded);
            if (failure.isEmpty())
                continue;
            // Removing a face makes Qt list the installed ones again, under the same names.
            for (const int id : loaded)
                QFontDatabase::removeApplicationFont(id);
            return {CjkFontCopies::Outcome::Failed, failure};
        }
        return {CjkFontCopies::Outcome::Loaded, {}};
    }
    return {CjkFontCopies::Outcome::NotFound, {}};
}

bool ensureCjkFonts(const QStringList& installedFiles)
{
    if (hasCjkFamily())
        return true;
    for (const QString& file : installedFiles)
        if (QFileInfo(file).isReadable())
            QFontDatabase::addApplicationFont(file);
    return hasCjkFamily();
}

void applyInterfaceFont(const QString& languageCode)
{
    QFont font = QGuiApplication::font();
    font.setFamilies(interfaceFontFamilies(languageCode));
    // Widgets learn of a new application font only through QApplication's own setFont, which
    // a process without widgets (a QGuiApplication) must not call: it reaches state that only a
    // QApplication has.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setFont(font);
    else
        QGuiApplication::setFont(font);
}

} // namespace tessarin
