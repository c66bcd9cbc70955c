#include "SoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace tessarin::platform {
namespace {

class EffectPlayer final : public SoundPlayer {
public:
    explicit EffectPlayer(const QString& path)
    {
        // Loading is asynchronous; a play() asked for before the end of loading starts the
        // sound once it is loaded.
        effect_.setSource(QUrl(QStringLiteral("qrc") + path));
    }
    void play() override { effect_.play(); }

private:
    QSoundEffect effect_;
};

SoundLoader* installedLoader = nullptr;

} // namespace

SoundLoader& SoundLoader::current()
{
    static ResourceSoundLoader resources;
    return installedLoader ? *installedLoader : resources;
}

SoundLoader* SoundLoader::install(SoundLoader* loader)
{
    SoundLoader* previous = installedLoader;
    installedLoader = loader;
    return previous;
}

QString ResourceSoundLoader::resourcePath(const QString& name, const QString& type)
{
    return QStringLiteral(":/sounds/") + name + QLatin1Char('.') + type;
}

std::unique_ptr<SoundPlayer> ResourceSoundLoader::load(const QString& name, const QString& type)
{
    // QSoundEffect tells of a missing file only later, through its status; the caller must
    // know now.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return nullptr;
    const QString path = resourcePath(name, type);
    if (!QFileInfo(path).isFile())
        return nullptr;
    return std::make_unique<EffectPlayer>(path);
}

} // namespace tessarin::platform
