#pragma once
// What becomes of the sounds when there is no sound server to play them: none ran when they were
// first loaded, the one that ran went away, or Qt's audio layer waits for one that does not answer.
//
// Qt's PulseAudio layer (Qt 6.4) holds its connection to the server for the whole process, made
// when an audio device is first asked for. A connection that fails there is never tried again:
// the layer lists no device for the rest of the run, even once a server has started. When a
// server it was connected to goes, the layer drops the connection and connects again once, 3 s
// later; a server that is not back by then is never tried again either, and from then on every
// stream fails at once, although the devices it listed are still listed. None of this shows in
// Qt's public API except a stream that fails or no device at all. So after a play found no
// output or its stream failed, once that one attempt of Qt's is surely over, a stream is tried
// once more; if it fails too, the sounds stay off until the program starts again, and stderr
// says so, once for the whole run.
//
// Worse, Qt's sink waits for its new stream to become ready and nothing else: a server that stops
// answering leaves the sound thread waiting inside QAudioSink::start() until it answers again, and
// one that dies while the stream is being opened may leave it waiting for good, with its event
// loop and every timer in it (the plays of that wait are dropped, not played late: SoundPlayer.h).
// So whether a play was taken up is watched from the main thread: a play that the sound thread
// has not got through a few seconds after it was handed over means that the sounds are off, for
// as long as the server does not answer and perhaps for the rest of the run, and stderr says so,
// the same once for the whole run.
#include <functional>

namespace tessarin::platform {

// Called in the sound thread (SoundThread.h) when a play found no output, or its stream could not
// be opened or was lost with its server. `tryStream` opens a stream, closes it at once without
// playing anything, and says whether it opened; it is called later, from the sound thread's event
// loop, so it holds nothing of the caller.
void soundStreamFailed(std::function<bool()> tryStream);

// Called on the main thread as a play is handed to the sound thread; the number of that play,
// which the sound thread gives to playTakenUp() once it has started the play's stream, found
// that it cannot, or dropped the play as too late. Plays are taken up in the order they were
// handed over.
int playHandedOver();
// Called in the sound thread once the play numbered `play` no longer waits for Qt's layer.
void playTakenUp(int play);

} // namespace tessarin::platform
