#include "SoundServerWatch.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace tessarin::platform {
namespace {

using namespace std::chrono_literals;

// Qt's layer connects again 3 s after it saw the loss; the rest is room for a loaded machine.
constexpr auto kLookAgainAfter = 5s;
// A play is taken up within a few milliseconds of its hand-over, and opening its stream takes a
// round trip to the server; the rest is room for a loaded machine.
constexpr auto kLongestTakeUp = 5s;

// Said once, whatever comes after: a server that answers again may or may not get the sounds back.
constexpr char kSoundsOff[] =
    "tessarin: no sound server answers (none ran when the sounds were loaded, it went away, or it stopped "
    "answering); the sounds are off while none answers, and may stay off until Tessarin starts again.\n";

// Like Qt's connection, this is one for the whole process. The look again is the sound thread's;
// the plays are counted by both threads, and either may tell that the sounds are off.
struct Watch {
    bool lookingAgain = false; // sound thread only
    std::atomic<bool> toldOff = false;
    int handedOver = 0; // main thread only
    std::atomic<int> takenUp = 0;
};

Watch& watch()
{
    static Watch state;
    return state;
}

void tellSoundsOff()
{
    if (!watch().toldOff.exchange(true))
        std::fputs(kSoundsOff, stderr);
}

} // namespace

void soundStreamFailed(std::function<bool()> tryStream)
{
    Watch& state = watch();
    if (state.lookingAgain || state.toldOff || !QCoreApplication::instance())
        return;
    state.lookingAgain = true;
    // No context object: the timer runs in the calling thread, the sound thread.
    QTimer::singleShot(kLookAgainAfter, [tryStream = std::move(tryStream)] {
        Watch& state = watch();
        state.lookingAgain = false;
        if (!tryStream())
            tellSoundsOff();
    });
}

int playHandedOver()
{
    Watch& state = watch();
    const int play = ++state.handedOver;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // In the main thread, which never waits for Qt's audio layer.
        QTimer::singleShot(kLongestTakeUp, application, [play] {
            if (watch().takenUp.load() < play)
                tellSoundsOff();
        });
    }
    return play;
}

void playTakenUp(int play)
{
    watch().takenUp.store(play);
}

} // namespace tessarin::platform
