#include "SoundThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tessarin::platform {
namespace {

using namespace std::chrono_literals;

// Stopping a sink and closing its stream take a round trip to the server; the rest is room for
// a loaded machine, within the second or two an operator waits for the window to go.
constexpr auto kLongestEnd = 1s;

struct SoundThreadState {
    std::unique_ptr<QThread> thread;
    bool ended = false;
};

SoundThreadState& state()
{
    static SoundThreadState sounds;
    return sounds;
}

// The process's end once its own objects have gone, with the status it ends with: what is
// buffered is written, and nothing of the static teardown runs, the libraries' or ours.
void endWithoutTheAudioTeardown(int status, void*)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

// Runs inside the application object's destructor, before the objects of its thread go.
void endSoundThread()
{
    SoundThreadState& sounds = state();
    sounds.ended = true;
    if (!sounds.thread)
        return;
    sounds.thread->quit();
    if (sounds.thread->wait(QDeadlineTimer(kLongestEnd))) {
        sounds.thread.reset();
    } else {
        // Qt's sink waits for a stream that its server does not confirm, for good when the
        // server went away while it opened; a thread stuck there ends with the process, and its
        // object must not be deleted before.
        std::fputs("tessarin: the sound thread did not end in time\n", stderr);
        (void)sounds.thread.release();
    }
    // Qt's audio layer is torn down with the process's statics, and that teardown is not safe:
    // under a thread still stuck in it, it waits for the thread's lock or libpulse aborts on
    // it, and even once every sink has gone libpulse now and then aborts as it frees its main
    // loop ("Assertion 'm->io_events_please_scan == 0' failed"), seen after a server restart.
    // Nothing of the program waits for the statics' teardown (its settings and files are
    // written as they change), so the process ends without it: registered now, after that layer
    // was made, this end runs before the layer's teardown.
    ::on_exit(endWithoutTheAudioTeardown, nullptr);
}

} // namespace

QThread* soundThread()
{
    SoundThreadState& sounds = state();
    if (!sounds.thread && !sounds.ended && QCoreApplication::instance()) {
        sounds.thread = std::make_unique<QThread>();
        sounds.thread->setObjectName(QStringLiteral("tessarin sounds"));
        sounds.thread->start();
        qAddPostRoutine(endSoundThread);
    }
    return sounds.thread.get();
}

} // namespace tessarin::platform
