#include "SoundServerWatch.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace tessarin::platform {
namespace {

using namespace std::chrono_literals;

// Qt's layer connects again 3 s after it saw the loss; the rest is room for a loaded machine.
constexpr auto kLookAgainAfter = 5s;

constexpr char kSoundsOff[] =
    "tessarin: no sound server could be reached (none ran when the sounds were loaded, or it went away and was not back in time); the sounds are off until Tessarin starts again.\n";

// Like Qt's connection, this is one for the whole process; only the sound thread uses it.
struct Watch {
    bool lookingAgain = false;
    bool toldOff = false;
};

Watch& watch()
{
    static Watch state;
    return state;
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
        if (tryStream())
            return;
        state.toldOff = true;
        std::fputs(kSoundsOff, stderr);
    });
}

} // namespace tessarin::platform
