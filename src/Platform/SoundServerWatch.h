#pragma once
// What becomes of the sounds when the sound server goes away.
//
// Qt's PulseAudio layer (Qt 6.4) holds its connection to the server for the whole process.
// When the server goes, the layer drops the connection and connects again once, 3 s later; a
// server that is not back by then is never tried again, and from then on every stream fails
// at once, although the devices it listed are still listed. None of this shows in Qt's public
// API except a stream that fails. So after a stream failed, once that one attempt is surely
// over, a stream is tried once more; if it fails too, the sounds stay off until the program
// starts again, and stderr says so, once for the whole run.
#include <functional>

namespace tessarin::platform {

// Called on the main thread when a stream could not be opened or was lost with its server.
// `tryStream` opens a stream, closes it at once without playing anything, and says whether it
// opened; it is called later, from the event loop, so it holds nothing of the caller.
void soundStreamFailed(std::function<bool()> tryStream);

} // namespace tessarin::platform
