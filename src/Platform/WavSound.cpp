/*
 * Parses a RIFF/WAVE byte array into a QAudioFormat and its sample bytes. readWav walks the chunks
 * after the 12-byte RIFF header. It hands the first "fmt " body to readFormat, which checks the
 * layout and builds the format, and copies the first "data" body; the chunks may come in either
 * order. The samples are then cut to whole frames.
 */
#include "WavSound.h"

#include <QtEndian>

#include <bit>

namespace tessarin::platform {
namespace {

// WAV samples are little-endian, as QAudioFormat's are on such a host: they are passed on as
// they are.
static_assert(std::endian::native == std::endian::little);

constexpr quint16 kIntegerPcm = 1;
constexpr quint16 kFloatPcm = 3;
constexpr qsizetype kChunkHeaderSize = 8;
constexpr qsizetype kFormatSize = 16; // the fields up to bits per sample
constexpr quint32 kHighestSampleRateHz = 384'000; // the highest the audio servers take

// Only these four encoding and width pairs map to a format; any other pair gives Unknown, which
// readFormat rejects.
QAudioFormat::SampleFormat sampleFormat(quint16 encoding, quint16 bitsPerSample)
{
    if (encoding == kIntegerPcm) {
        switch (bitsPerSample) {
        case 8:
            return QAudioFormat::UInt8; // 8-bit WAV samples are unsigned
        case 16:
            return QAudioFormat::Int16;
        case 32:
            return QAudioFormat::Int32;
        }
    } else if (encoding == kFloatPcm && bitsPerSample == 32) {
        return QAudioFormat::Float;
    }
    return QAudioFormat::Unknown;
}

// Reads fixed offsets in the 16 bytes at fields, which readWav has checked lie inside the file.
std::optional<QAudioFormat> readFormat(const char* fields)
{
    const auto encoding = qFromLittleEndian<quint16>(fields);
    const auto channels = qFromLittleEndian<quint16>(fields + 2);
    const auto sampleRate = qFromLittleEndian<quint32>(fields + 4);
    const auto blockAlign = qFromLittleEndian<quint16>(fields + 12);
    const auto bitsPerSample = qFromLittleEndian<quint16>(fields + 14);

    QAudioFormat format;
    format.setSampleFormat(sampleFormat(encoding, bitsPerSample));
    format.setChannelCount(channels);
    // Checked before the conversion to int, so no 32-bit rate reaches it out of range.
    if (sampleRate == 0 || sampleRate > kHighestSampleRateHz)
        return std::nullopt;
    format.setSampleRate(int(sampleRate));
    // The block alignment must equal channels times sample bytes: 16-bit stereo needs 4.
    if (format.sampleFormat() == QAudioFormat::Unknown || channels < 1 || channels > 2
        || blockAlign != format.bytesPerFrame())
        return std::nullopt;
    return format;
}

} // namespace

std::optional<PcmSound> readWav(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<QAudioFormat> format;
    std::optional<QByteArray> data;
    for (qsizetype at = 12; at + kChunkHeaderSize <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qint64 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const qsizetype body = at + kChunkHeaderSize;
        // Compared against the remainder rather than a sum, so a size near 4 GiB cannot overflow;
        // the loop condition keeps body within the file.
        if (size > file.size() - body)
            return std::nullopt;
        if (id == "fmt " && !format) {
            if (size < kFormatSize)
                return std::nullopt;
            format = readFormat(file.constData() + body);
            if (!format)
                return std::nullopt;
        } else if (id == "data" && !data) {
            data = file.mid(body, qsizetype(size));
        }
        // A 3-byte chunk whose header is at 12 has its body at 20 and moves at to 24.
        at = body + qsizetype(size) + qsizetype(size & 1); // chunks are padded to an even length
    }
    if (!format || !data)
        return std::nullopt;
    // 10 bytes of 16-bit stereo give 2 frames and are cut to 8 bytes; less than one frame gives
    // none.
    const qsizetype frames = data->size() / format->bytesPerFrame();
    if (frames == 0)
        return std::nullopt;
    data->truncate(frames * format->bytesPerFrame());
    return PcmSound{*format, *data};
}

} // namespace tessarin::platform
