#include "SoundPlayer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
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
    // Qt's sample cache, a static, waits at process exit for its loading thread while holding
    // the lock that a load still running needs: a player gone in the middle of its load
    // could leave the process hanging at its very end. So a player waits for its load to
    // end, which takes milliseconds, and never longer than a second.
    ~EffectPlayer() override
    {
        if (effect_.status() != QSoundEffect::Loading)
            return;
        QEventLoop loading;
        QObject::connect(&effect_, &QSoundEffect::statusChanged, &loading, [this, &loading] {
            if (effect_.status() != QSoundEffect::Loading)
                loading.quit();
        });
        QTimer::singleShot(kLongestLoadWaitMs, &loading, &QEventLoop::quit);
        loading.exec();
    }
    void play() override { effect_.play(); }

private:
    static constexpr int kLongestLoadWaitMs = 1000;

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
