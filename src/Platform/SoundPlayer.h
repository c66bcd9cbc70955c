#pragma once
// The short sounds of the screens (WAV resources), played without waiting for them.
//
// Every sound is made through the current `SoundLoader`. The application's loader reads and
// checks the compiled-in WAV resource inside load(), and its players hand the samples to a
// `SoundOutput`: QAudioSink on the default audio output. Tests install a loader that records
// what was played, or give the resource loader outputs of their own.
//
// What the Qt classes underneath need, and where it is taken care of:
// - QSoundEffect loads in the background, in the thread of Qt's sample cache, a static that at
//   process exit waits for that thread while holding the lock a load still running needs: a
//   process whose player went in the middle of its load could hang at its very end. It is not
//   used; nothing loads here once load() has returned, so nothing can be loading at exit;
// - QAudioSink is fed by timers of the thread it lives in, 20 ms at a time: fed from the main
//   thread, a sound stalls in its middle while the screen that comes next keeps that thread
//   busy. Every sink lives in the sound thread (SoundThread.h) and is made, fed, stopped and
//   deleted there; a play only hands its sound over, and the server is asked to hold half a
//   second of it;
// - QAudioSink's start() waits for good when its stream fails, as a stream to a device that
//   is gone does: the default output is looked up at every play;
// - a sink that has handed the server its last sample keeps its stream open, and stopping it
//   drops what the server has not played yet. Every play gets a stream of its own, closed once
//   the sink has handed over the whole sound and the device has had the time to play what the
//   server still holds (or, should the sink never get that far, a second past the sound's length
//   after its hand-over), so no stream stays on the server while nothing plays; a sink is stopped
//   earlier only to start its sound again from the beginning, when its server has asked for none
//   of the sound for a second (below), or when its player goes;
// - Qt's layer connects to a sound server only when a device is first asked for, and to one
//   that went away only once, a few seconds later: a play with no output goes the way of a
//   failed stream, and SoundServerWatch.h tells on stderr when the sounds are off for the rest
//   of the run;
// - QAudioSink's start() also waits for a stream that its server stops answering, until it
//   answers again, and may wait for good for one that dies with its server while it opens: the
//   main thread watches that every play is taken up (SoundServerWatch.h), a play that the sound
//   thread takes up, or whose stream opens, more than a second after its hand-over is dropped, so
//   that a server that answers again plays no old sound, and the end of the process leaves a
//   sound thread stuck there behind (SoundThread.h);
// - a server that stops answering once a stream is open keeps what it was handed of the sound
//   and asks for no more, and Qt's sink would hand it the rest once it answers again, late. A
//   sound is heard at its moment or not at all: a stream whose server has asked for nothing of
//   its sound for a second, or that has not played out a second past the sound's length after
//   its hand-over, is stopped and the rest of its sound dropped. Qt's sink stops a stream but
//   cannot take back what its server holds, at most the half second asked for: a server that
//   answers again plays that at once, and its stop reaches it only after. Measured on a null
//   sink with the server stopped 0, 3 and 10 ms after the start and the end command and let go
//   1.5, 3 and 10 s later, three times each, 0 to 0.26 s of the sound was heard after the
//   let-go, and the next sounds whole. A stop of a few seconds costs such a sound without a
//   word on stderr: its stream opened, or opened within the watch's few seconds, and the server
//   answers again;
// - a sink processes events in its destructor, so a player that goes hands its stopped sink to
//   the sound thread's event loop to delete instead of running events inside its owner's
//   destructor.
#include "WavSound.h"

#include <QString>

#include <functional>
#include <memory>

namespace tessarin::platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the sound from its beginning and returns at once.
    virtual void play() = 0;
};

// Where a player's sound goes; every player has one of its own.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays `sound` from its beginning, cutting short what this output still plays, and
    // returns at once.
    virtual void start(const PcmSound& sound) = 0;
};

// The machine's default audio output, through QAudioSink in the sound thread; silent while
// there is none, and without an application object.
std::unique_ptr<SoundOutput> makeDeviceOutput();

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
    using OutputMaker = std::function<std::unique_ptr<SoundOutput>()>;

    explicit ResourceSoundLoader(OutputMaker makeOutput = makeDeviceOutput);

    // A player that holds the whole sound already, or none when the resource is missing or
    // is no WAV sound that readWav() takes.
    std::unique_ptr<SoundPlayer> load(const QString& name, const QString& type) override;

    static QString resourcePath(const QString& name, const QString& type);

private:
    OutputMaker makeOutput_;
};

} // namespace tessarin::platform
