#pragma once
// A WAV file's samples, read and checked at once, ready for an audio output.
#include <QAudioFormat>
#include <QByteArray>

#include <optional>

namespace tessarin::platform {

struct PcmSound {
    QAudioFormat format;
    QByteArray samples; // whole frames, in the format's native layout
};

// The samples of a RIFF/WAVE file: its first "fmt " chunk says how they are laid out, its
// first "data" chunk holds them. Integer PCM of 8, 16 or 32 bits and 32-bit floating point,
// mono or stereo, are read; a trailing part of a frame is dropped. Anything else gives none:
// not a WAVE file, another encoding, a layout that contradicts itself, no whole frame, or a
// chunk that runs past the end of the file.
std::optional<PcmSound> readWav(const QByteArray& file);

} // namespace tessarin::platform
