// Reading a WAV file for the sound players: what is taken, what is refused.
#include "WavSound.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <optional>

namespace tessarin::platform {
namespace {

// Writes the value as two little-endian bytes, the byte order of every WAV field. For example,
// 22050 (0x5622) becomes the bytes 0x22 then 0x56.
QByteArray u16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Same as u16, in four bytes. The sizes, sample rates and byte rates of the files are all built
// with it.
QByteArray u32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Builds one RIFF chunk: a four-character id, a 32-bit size and the body. statedSize lets a case
// write a size that disagrees with the body, for the cut-short and oversized cases below. Without
// it, the size is the body's own length.
QByteArray chunk(const char* id, const QByteArray& body, std::optional<quint32> statedSize = std::nullopt)
{
    QByteArray bytes = QByteArray(id, 4) + u32(statedSize.value_or(quint32(body.size()))) + body;
    // RIFF chunks start on even offsets, so an odd body gets one pad byte. The stated size still
    // counts only the body, so a reader must skip the pad itself. For example, "INFOa" gives 8 + 5
    // + 1 = 14 bytes.
    if (body.size() % 2 != 0)
        bytes += '\0';
    return bytes;
}

// The format codes of the "fmt " chunk: 1 for integer PCM and 3 for IEEE floating point. The
// refused cases use 2 and 0xFFFE for the encodings a player does not take.
constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;

// A "fmt " chunk; the bytes of a frame follow from the channels and bits unless given.
QByteArray fmtChunk(quint16 encoding, quint16 channels, quint32 sampleRate, quint16 bitsPerSample,
                    std::optional<quint16> blockAlign = std::nullopt)
{
    // The frame size is the block align unless a case forces one. For example, 2 channels × 16
    // bits / 8 gives 4 bytes. The byte rate below is sampleRate × frameBytes, so 22050 × 2 = 44100
    // for kMono16.
    const quint16 frameBytes = blockAlign.value_or(quint16(channels * bitsPerSample / 8));
    // The body is the 16-byte PCM layout: encoding, channels, rate, byte rate, block align and
    // bits. The "layout chunk too short" case cuts this to 14 bytes.
    return chunk("fmt ", u16(encoding) + u16(channels) + u32(sampleRate) + u32(sampleRate * frameBytes)
                             + u16(frameBytes) + u16(bitsPerSample));
}

// The whole chunk is 24 bytes: an 8-byte header and the 16-byte body. Several cases of both tests
// start from it.
const QByteArray kMono16 = fmtChunk(kPcm, 1, 22050, 16);

// The RIFF size counts the 4-byte form type plus the chunks, not the 8 bytes of "RIFF" and the
// size itself. `type` lets a case build a RIFF file that is not WAVE.
QByteArray riff(const QByteArray& chunks, const char* type = "WAVE")
{
    return "RIFF" + u32(quint32(4 + chunks.size())) + QByteArray(type, 4) + chunks;
}

// Ten bytes of samples. Two-byte mono frames divide them evenly, and the 32-bit cases keep the
// first 8 so that exactly two whole samples remain.
const QByteArray kSamples = QByteArray::fromHex("0000ff7f0080341200ff");

TEST(WavSound, ReadsTheSamplesOfEachLayoutAPlayerTakes)
{
    struct Case {
        const char* what;
        QByteArray file;
        QAudioFormat::SampleFormat sampleFormat;
        int channels;
        int sampleRate;
        QByteArray samples;
    };
    // The LIST chunk is placed before, between and after the others. The reader must skip it by
    // its stated size plus the pad byte to find the next chunk.
    const QByteArray list = chunk("LIST", "INFOa"); // odd: padded to an even length
    // The last three cases show that "fmt " may follow "data", that a second "data" chunk is
    // ignored, and that 16-bit stereo (4-byte frames) keeps 8 of the 10 bytes: two whole frames.
    const Case cases[] = {
        {"16-bit mono, as the screens' sounds", riff(kMono16 + chunk("data", kSamples)), QAudioFormat::Int16, 1,
         22050, kSamples},
        {"8-bit stereo", riff(fmtChunk(kPcm, 2, 8000, 8) + chunk("data", kSamples)),
         QAudioFormat::UInt8, 2, 8000, kSamples},
        {"32-bit integer", riff(fmtChunk(kPcm, 1, 48000, 32) + chunk("data", kSamples.left(8))),
         QAudioFormat::Int32, 1, 48000, kSamples.left(8)},
        {"32-bit floating point", riff(fmtChunk(kFloat, 1, 22050, 32) + chunk("data", kSamples.left(8))),
         QAudioFormat::Float, 1, 22050, kSamples.left(8)},
        {"other chunks around, one of odd length", riff(list + kMono16 + list + chunk("data", kSamples) + list),
         QAudioFormat::Int16, 1, 22050, kSamples},
        {"the layout after the samples", riff(chunk("data", kSamples) + kMono16), QAudioFormat::Int16, 1, 22050,
         kSamples},
        {"the first data chunk only", riff(kMono16 + chunk("data", kSamples) + chunk("data", "more")),
         QAudioFormat::Int16, 1, 22050, kSamples},
        {"a trailing part of a frame dropped", riff(fmtChunk(kPcm, 2, 22050, 16) + chunk("data", kSamples)),
         QAudioFormat::Int16, 2, 22050, kSamples.left(8)},
    };
    // SCOPED_TRACE names the case in any failure. The ASSERT ends the case before `sound` would be
    // dereferenced while empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PcmSound> sound = readWav(c.file);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->format.sampleFormat(), c.sampleFormat);
        EXPECT_EQ(sound->format.channelCount(), c.channels);
        EXPECT_EQ(sound->format.sampleRate(), c.sampleRate);
        EXPECT_EQ(sound->samples, c.samples);
    }
}

TEST(WavSound, GivesNoneForAFileThatHoldsNoSoundAPlayerTakes)
{
    // `good` is a valid file, so each case below changes a single thing about it, or leaves out
    // one chunk.
    const QByteArray data = chunk("data", kSamples);
    const QByteArray good = riff(kMono16 + data);
    struct Case {
        const char* what;
        QByteArray file;
    };
    // Among these: 10 bytes is less than the 12-byte RIFF/WAVE header. Block align 4 contradicts
    // the 2 computed for 16-bit mono. The size 4096 claims more than the 10 bytes present. Cutting
    // riff(kMono16), 12 + 24 = 36 bytes, to 30 leaves "fmt " six bytes short.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"shorter than its header", good.left(10)},
        {"not RIFF", "RIFX" + good.mid(4)},
        {"RIFF but not WAVE", riff(kMono16 + data, "AVI ")},
        {"no layout", riff(data)},
        {"no samples", riff(kMono16)},
        {"no whole frame", riff(kMono16 + chunk("data", "\x01"))},
        {"a layout chunk too short", riff(chunk("fmt ", kMono16.mid(8, 14)) + data)},
        {"compressed (ADPCM)", riff(fmtChunk(2, 1, 22050, 4, 256) + data)},
        {"the extensible header", riff(fmtChunk(0xFFFE, 1, 22050, 16) + data)},
        {"24-bit samples", riff(fmtChunk(kPcm, 1, 22050, 24) + data)},
        {"64-bit floating point", riff(fmtChunk(kFloat, 1, 22050, 64) + data)},
        {"no channel", riff(fmtChunk(kPcm, 0, 22050, 16) + data)},
        {"three channels", riff(fmtChunk(kPcm, 3, 22050, 16) + data)},
        {"no sample rate", riff(fmtChunk(kPcm, 1, 0, 16) + data)},
        {"a sample rate no audio server takes", riff(fmtChunk(kPcm, 1, 400'000, 16) + data)},
        {"frames that contradict the samples", riff(fmtChunk(kPcm, 1, 22050, 16, 4) + data)},
        {"samples cut short", riff(kMono16 + chunk("data", kSamples, 4096))},
        {"a length that runs past any file", riff(kMono16 + chunk("data", kSamples, 0xFFFF'FFFF))},
        {"a layout cut short", riff(kMono16).left(30)},
    };
    // There is no SCOPED_TRACE here, so the case name is streamed into each failure message
    // instead.
    for (const Case& c : cases)
        EXPECT_FALSE(readWav(c.file)) << c.what;
}

} // namespace
} // namespace tessarin::platform
