// The measurement screen's three sounds: real, short, audible and distinct WAV resources,
// and the player layer that plays them.
#include "Localize.h"
#include "SoundPlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

namespace tessarin {
namespace {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

// Reads a plain PCM WAV: the RIFF header, its "fmt " and "data" chunks.
std::optional<WavInfo> readWav(const QByteArray& bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    WavInfo info;
    qsizetype at = 12;
    const auto u16 = [&](qsizetype i) { return qFromLittleEndian<quint16>(bytes.constData() + i); };
    const auto u32 = [&](qsizetype i) { return qFromLittleEndian<quint32>(bytes.constData() + i); };
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = u32(at + 4);
        if (at + 8 + size > bytes.size())
            return std::nullopt;
        if (id == "fmt ") {
            if (u16(at + 8) != 1)
                return std::nullopt; // not PCM
            info.channels = u16(at + 10);
            info.sampleRate = int(u32(at + 12));
            info.bitsPerSample = u16(at + 22);
        } else if (id == "data") {
            for (qsizetype i = 0; i + 1 < size; i += 2)
                info.samples.push_back(qint16(u16(at + 8 + i)));
        }
        at += 8 + size + (size & 1);
    }
    return info;
}

double seconds(const WavInfo& wav)
{
    return double(wav.samples.size()) / wav.sampleRate / wav.channels;
}

TEST(MeasureSounds, TheThreeKeysNameShortAudibleDistinctWavResources)
{
    std::set<QByteArray> contents;
    for (const char* key : {"st_audio_ready_effect", "st_audio_start_effect", "st_audio_end_effect"}) {
        const QString name = localized(QLatin1String(key));
        QFile file(platform::ResourceSoundLoader::resourcePath(name, QStringLiteral("wav")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << key << " -> " << qPrintable(name);
        const QByteArray bytes = file.readAll();
        const auto wav = readWav(bytes);
        ASSERT_TRUE(wav) << key;
        EXPECT_EQ(wav->channels, 1) << key;
        EXPECT_EQ(wav->bitsPerSample, 16) << key;
        EXPECT_GE(wav->sampleRate, 22050) << key;
        EXPECT_GT(seconds(*wav), 0.2) << key;
        EXPECT_LT(seconds(*wav), 1.5) << key;
        int peak = 0;
        for (std::int16_t s : wav->samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << key << ": audible";
        EXPECT_LT(peak, 32767) << key << ": never clipped";
        // A soft start and end: no click.
        EXPECT_LT(std::abs(int(wav->samples.front())), 200) << key;
        EXPECT_LT(std::abs(int(wav->samples.back())), 200) << key;
        contents.insert(bytes);
    }
    EXPECT_EQ(contents.size(), 3u);
}

// What the players' outputs were handed, start by start, and how many outputs are still there.
struct RecordedOutputs {
    struct Output final : platform::SoundOutput {
        explicit Output(RecordedOutputs& owner) : owner(owner) { ++owner.alive; }
        ~Output() override { --owner.alive; }
        void start(const platform::PcmSound& sound) override { owner.starts.push_back(sound); }
        RecordedOutputs& owner;
    };
    platform::ResourceSoundLoader::OutputMaker maker()
    {
        return [this] { return std::make_unique<Output>(*this); };
    }

    std::vector<platform::PcmSound> starts;
    int alive = 0;
};

std::vector<std::int16_t> samplesOf(const platform::PcmSound& sound)
{
    std::vector<std::int16_t> samples(std::size_t(sound.samples.size()) / 2);
    std::memcpy(samples.data(), sound.samples.constData(), samples.size() * 2);
    return samples;
}

// A sound that loads in the background can hang the process at its exit when its player goes
// in the middle of the load (Qt's sample cache waits there for its loading thread, holding the
// lock that the load needs). So a player is made with its whole sound: its first play(),
// without an event loop turn since load(), already hands the output every sample of the file,
// each play from the beginning, and nothing of the player stays behind once it is gone.
TEST(MeasureSounds, APlayerHoldsItsWholeSoundOnceLoadReturns)
{
    for (const char* key : {"st_audio_ready_effect", "st_audio_start_effect", "st_audio_end_effect"}) {
        SCOPED_TRACE(key);
        const QString name = localized(QLatin1String(key));
        QFile file(platform::ResourceSoundLoader::resourcePath(name, QStringLiteral("wav")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto wav = readWav(file.readAll());
        ASSERT_TRUE(wav);

        RecordedOutputs outputs;
        platform::ResourceSoundLoader loader(outputs.maker());
        auto player = loader.load(name, QStringLiteral("wav"));
        ASSERT_NE(player, nullptr);
        player->play();
        player->play();
        ASSERT_EQ(outputs.starts.size(), 2u) << "the sound was not there when load() returned";
        for (const platform::PcmSound& start : outputs.starts) {
            EXPECT_EQ(start.format.sampleFormat(), QAudioFormat::Int16);
            EXPECT_EQ(start.format.channelCount(), wav->channels);
            EXPECT_EQ(start.format.sampleRate(), wav->sampleRate);
            EXPECT_EQ(samplesOf(start), wav->samples);
        }
        player.reset();
        EXPECT_EQ(outputs.alive, 0);
    }
}

TEST(MeasureSounds, TheResourceLoaderGivesPlayersOnlyForSoundsThatExist)
{
    platform::ResourceSoundLoader loader;
    auto player = loader.load(QStringLiteral("measure_ready"), QStringLiteral("wav"));
    ASSERT_NE(player, nullptr);
    QFile file(platform::ResourceSoundLoader::resourcePath(QStringLiteral("measure_ready"), QStringLiteral("wav")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto wav = readWav(file.readAll());
    ASSERT_TRUE(wav);
    // No audio device here: play() must neither block nor fail. A play() that waited for its
    // sound to end would take the sound's length each time: played often enough for that to
    // be 12 s, against a bound of a third of it, about four times the longest a heavily
    // loaded machine was seen to keep a sound program from running (1 s).
    const int plays = int(std::ceil(12.0 / seconds(*wav)));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < plays; ++i)
        player->play();
    EXPECT_LT(timer.elapsed(), 4000) << plays << " plays";
    EXPECT_EQ(loader.load(QStringLiteral("no_such_sound"), QStringLiteral("wav")), nullptr);
    EXPECT_EQ(loader.load(QString(), QStringLiteral("wav")), nullptr);
    EXPECT_EQ(loader.load(QStringLiteral("../sounds/measure_ready"), QStringLiteral("wav")), nullptr);
}

} // namespace
} // namespace tessarin
