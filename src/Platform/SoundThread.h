#pragma once
// The thread the sounds play in: Qt's audio layer and every QAudioSink of the program live
// there, so that a sound that has started never waits for the main thread, whose next screen
// may keep its event loop busy for a second.
//
// It is one for the whole process because Qt's PulseAudio layer is: that layer is made in the
// thread that first asks for an audio device, runs its reconnection timer in that thread's
// event loop, and on the loss of its server stops every sink directly, from that thread. A sink
// must be made, fed and deleted in one thread, so the layer and the sinks share this one.
//
// The thread starts at its first use, once an application object exists, and ends when that
// application object goes: a sink still open then is stopped in the thread and deleted there. A
// thread that Qt's layer keeps waiting for a server (SoundServerWatch.h) is left behind after a
// second. Either way the process then ends with its status once its own objects have gone,
// without the audio layer's teardown, which libpulse may abort in.
#include <QThread>

namespace tessarin::platform {

// The sound thread, started if need be; none without an application object or once it has gone.
// Called on the main thread.
QThread* soundThread();

} // namespace tessarin::platform
