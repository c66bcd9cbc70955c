#pragma once
// The short sounds of the screens (WAV resources), played without waiting for them.
//
// Every sound is made through the current `SoundLoader`. The application's loader plays
// compiled-in resources with QSoundEffect; tests install one that records what was played.
// A machine without an audio device still gets a player: QSoundEffect then only warns and
// stays silent, and play() never blocks.
#include <QString>

#include <memory>

namespace tessarin::platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the sound from its beginning and returns at once.
    virtual void play() = 0;
};

class SoundLoader {
public:
    virtual ~SoundLoader() = default;
    // A player for the resource `name` of `type` ("wav"), or none when there is no such sound.
    virtual std::unique_ptr<SoundPlayer> load(const QString& name, const QString& type) = 0;

    static SoundLoader& current();
    // Installs `loader` (null: the resource loader again); returns the one it replaces.
    static SoundLoader* install(SoundLoader* loader);
};

// Sounds compiled in under ":/sounds/<name>.<type>".
class ResourceSoundLoader final : public SoundLoader {
public:
    std::unique_ptr<SoundPlayer> load(const QString& name, const QString& type) override;

    static QString resourcePath(const QString& name, const QString& type);
};

} // namespace tessarin::platform
