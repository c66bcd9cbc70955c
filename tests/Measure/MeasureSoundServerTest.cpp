// The measurement screen's three sounds on a real sound server: a private PulseAudio daemon
// with a null sink in the sounds' own format, its monitor recorded, and a second process that
// plays the sounds through the program's own output (worker/SoundWorker.cpp). What reaches the
// monitor is what a listener would hear: each sound whole, its end included; the streams are
// what the server lists.
#include "Localize.h"
#include "PulseAudioServer.h"
#include "QtEventWait.h"
#include "SoundPlayer.h"
#include "WavSound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessarin {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSoundKeys[] = {"st_audio_ready_effect", "st_audio_start_effect", "st_audio_end_effect"};
constexpr char kSoundsOffLine[] =
    "tessarin: the sound server went away and was not back in time; the sounds are off until Tessarin starts again.";

// A stream's first milliseconds can land in what the recorder has already been sent (the
// server mixes a new stream in from the moment it arrives): a copy is found by a stretch a
// little past its start.
constexpr double kMarkStartSeconds = 0.04;
constexpr double kMarkSeconds = 0.01;
constexpr double kEndSeconds = 0.05;
// The null sink mixes one stream at full volume without changing a sample; a little room
// all the same.
constexpr int kSampleTolerance = 2;
// A sound plays within a second or two; the rest is room for a loaded machine.
constexpr auto kLongestToHear = 15s;
constexpr auto kLongestAnswer = 15s;

struct Sound {
    const char* key;
    QString name;
    int sampleRateHz = 0;
    std::vector<std::int16_t> samples;

    std::ptrdiff_t length() const { return std::ptrdiff_t(samples.size()); }
    std::ptrdiff_t samplesIn(double seconds) const { return std::ptrdiff_t(std::lround(seconds * sampleRateHz)); }
};

std::optional<Sound> loadSound(const char* key)
{
    Sound sound;
    sound.key = key;
    sound.name = localized(QLatin1String(key));
    QFile file(platform::ResourceSoundLoader::resourcePath(sound.name, QStringLiteral("wav")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto pcm = platform::readWav(file.readAll());
    if (!pcm || pcm->format.sampleFormat() != QAudioFormat::Int16 || pcm->format.channelCount() != 1)
        return std::nullopt;
    sound.sampleRateHz = pcm->format.sampleRate();
    sound.samples.resize(std::size_t(pcm->samples.size()) / 2);
    std::memcpy(sound.samples.data(), pcm->samples.constData(), sound.samples.size() * 2);
    return sound;
}

double correlation(const std::int16_t* a, const std::int16_t* b, std::ptrdiff_t n)
{
    double meanA = 0, meanB = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        meanA += a[i];
        meanB += b[i];
    }
    meanA /= double(n);
    meanB /= double(n);
    double ab = 0, aa = 0, bb = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

double level(const std::int16_t* a, std::ptrdiff_t n)
{
    double sum = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        sum += double(a[i]) * a[i];
    return std::sqrt(sum / double(n));
}

// Where copies of `sound` begin in `recording`, found by their mark at `from` or later. A copy
// may begin a little before the recording does.
std::vector<std::ptrdiff_t> copiesIn(const std::vector<std::int16_t>& recording, const Sound& sound,
                                     std::ptrdiff_t from = 0)
{
    const std::ptrdiff_t markAt = sound.samplesIn(kMarkStartSeconds);
    const std::ptrdiff_t markLength = sound.samplesIn(kMarkSeconds);
    const std::int16_t* mark = sound.samples.data() + markAt;
    std::vector<std::ptrdiff_t> copies;
    for (std::ptrdiff_t at = std::max<std::ptrdiff_t>(0, from);
         at + markLength <= std::ptrdiff_t(recording.size()); ++at) {
        std::ptrdiff_t i = 0;
        while (i < markLength && std::abs(recording[std::size_t(at + i)] - mark[i]) <= kSampleTolerance)
            ++i;
        if (i == markLength)
            copies.push_back(at - markAt);
    }
    return copies;
}

// A copy in the recording, set against its sound: the whole sound past the start the
// recorder may have missed, and its last 50 ms, as correlation and level.
struct Copy {
    std::ptrdiff_t at = 0;
    double correlation = 0;
    double endCorrelation = 0;
    double endLevelRatio = 0;

    bool whole() const
    {
        return correlation >= 0.99 && endCorrelation >= 0.9 && endLevelRatio > 0.8 && endLevelRatio < 1.25;
    }
};

Copy compare(const std::vector<std::int16_t>& recording, const Sound& sound, std::ptrdiff_t at)
{
    const std::ptrdiff_t from = sound.samplesIn(kMarkStartSeconds);
    const std::ptrdiff_t end = sound.samplesIn(kEndSeconds);
    const auto heard = [&](std::ptrdiff_t i) { return recording.data() + (at + i); };
    const auto played = [&](std::ptrdiff_t i) { return sound.samples.data() + i; };
    Copy copy{at};
    copy.correlation = correlation(heard(from), played(from), sound.length() - from);
    const std::ptrdiff_t endAt = sound.length() - end;
    copy.endCorrelation = correlation(heard(endAt), played(endAt), end);
    copy.endLevelRatio = level(heard(endAt), end) / level(played(endAt), end);
    return copy;
}

std::string describe(const Sound& sound, const Copy& copy)
{
    return std::string(sound.key) + ": correlation " + std::to_string(copy.correlation) + ", last 50 ms "
        + std::to_string(copy.endCorrelation) + " at " + std::to_string(copy.endLevelRatio) + " of its level";
}

// The measurement screen's player in a second process, on the server it is sent to.
class SoundWorker {
public:
    explicit SoundWorker(const QProcessEnvironment& environment)
    {
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(TESSARIN_SOUND_WORKER));
    }
    ~SoundWorker()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool started() { return process_.waitForStarted(15000); }
    qint64 pid() const { return process_.processId(); }

    // Plays `sound` and waits until play() has returned there; false when it did not in time.
    bool play(const Sound& sound)
    {
        const QByteArray done = "played " + sound.name.toUtf8() + '\n';
        process_.write("play " + sound.name.toUtf8() + '\n');
        return testing::waitUntil(
            [&] {
                output_ += process_.readAllStandardOutput();
                const bool said = output_.contains(done);
                if (said)
                    output_.remove(0, output_.indexOf(done) + done.size());
                return said;
            },
            kLongestAnswer);
    }

    // How often stderr has said `line` so far.
    int timesSaid(const char* line)
    {
        errors_ += process_.readAllStandardError();
        return int(errors_.count(QByteArray(line) + '\n'));
    }
    QByteArray errors()
    {
        errors_ += process_.readAllStandardError();
        return errors_;
    }

    // Asks it to end; false when it is still running after a bounded wait.
    bool quit()
    {
        process_.write("quit\n");
        return process_.waitForFinished(15000);
    }

private:
    QProcess process_;
    QByteArray output_;
    QByteArray errors_;
};

class MeasureSoundServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* key : kSoundKeys) {
            auto sound = loadSound(key);
            ASSERT_TRUE(sound) << key << ": no 16-bit mono WAV resource";
            sounds_.push_back(std::move(*sound));
        }
        for (const Sound& sound : sounds_)
            ASSERT_EQ(sound.sampleRateHz, sounds_.front().sampleRateHz) << "one sink plays all three unchanged";
        server_.emplace(sounds_.front().sampleRateHz, 1);
        ASSERT_TRUE(server_->start()) << server_->failure().toStdString();
        ASSERT_TRUE(server_->startRecording()) << "the monitor cannot be recorded";
        worker_.emplace(server_->clientEnvironment(QProcessEnvironment::systemEnvironment()));
        ASSERT_TRUE(worker_->started());
    }

    void TearDown() override
    {
        if (worker_) {
            EXPECT_TRUE(worker_->quit()) << "the player did not end";
        }
    }

    const Sound& sound(int index) const { return sounds_[std::size_t(index)]; }

    // Waits until the last copy of `sound` starting at `from` or later has reached the recorder
    // to its end; that copy. None when none did in time.
    std::optional<Copy> waitForCopy(const Sound& sound, std::ptrdiff_t from = 0)
    {
        std::optional<Copy> copy;
        testing::waitUntil(
            [&] {
                const auto recording = server_->recording();
                const auto copies = copiesIn(recording, sound, from);
                if (copies.empty() || copies.back() + sound.length() > std::ptrdiff_t(recording.size()))
                    return false;
                copy = compare(recording, sound, copies.back());
                return true;
            },
            kLongestToHear);
        return copy;
    }

    // Plays `sound`, waits until it has been heard to its end, and checks that it was whole and
    // that 1 s later no stream of the player is left on the server.
    void playAndHearWhole(const Sound& sound, std::ptrdiff_t from = 0)
    {
        ASSERT_TRUE(worker_->play(sound)) << sound.key << ": play() did not return";
        const auto copy = waitForCopy(sound, from);
        ASSERT_TRUE(copy) << sound.key << ": not heard";
        EXPECT_TRUE(copy->whole()) << describe(sound, *copy);
        expectNoStreamASecondLater(sound);
    }

    void expectNoStreamASecondLater(const Sound& sound)
    {
        testing::waitUntil([] { return false; }, 1s);
        EXPECT_EQ(server_->streamsOf(worker_->pid()), 0) << sound.key << ": a stream is left 1 s after the sound";
    }

    std::vector<Sound> sounds_;
    std::optional<testing::PulseAudioServer> server_;
    std::optional<SoundWorker> worker_;
};

TEST_F(MeasureSoundServer, EachSoundIsHeardToItsEndAndItsStreamIsGoneASecondLater)
{
    for (const Sound& sound : sounds_)
        ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound));
}

TEST_F(MeasureSoundServer, ASoundPlayedAgainBeforeItsEndStartsFromItsBeginning)
{
    const Sound& end = sound(2);
    ASSERT_TRUE(worker_->play(end));
    // Played again once its first fifth has been heard.
    std::ptrdiff_t first = -1;
    ASSERT_TRUE(testing::waitUntil(
        [&] {
            const auto recording = server_->recording();
            const auto copies = copiesIn(recording, end);
            if (copies.empty() || copies.front() + end.length() / 5 > std::ptrdiff_t(recording.size()))
                return false;
            first = copies.front();
            return true;
        },
        kLongestToHear))
        << "not heard";
    ASSERT_NO_FATAL_FAILURE(playAndHearWhole(end, first + end.length() / 5));
}

// Qt's audio layer reconnects on its own or not at all; whether it did shows in the server's
// clients. The next measurement's sounds are heard if it did; if not, the console says so.
struct Restart {
    const char* name;
    std::chrono::milliseconds downFor;
};

void PrintTo(const Restart& restart, std::ostream* out)
{
    *out << restart.name;
}

class MeasureSoundServerRestart : public MeasureSoundServer, public ::testing::WithParamInterface<Restart> {};

TEST_P(MeasureSoundServerRestart, TheNextSoundsAreHeardOrTheConsoleSaysOnceThatTheyAreOff)
{
    ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound(0)));

    server_->kill();
    QElapsedTimer sinceLoss;
    sinceLoss.start();
    testing::waitUntil([] { return false; }, GetParam().downFor);
    ASSERT_TRUE(server_->start()) << server_->failure().toStdString();
    ASSERT_TRUE(server_->startRecording());
    // A layer that comes back does so within seconds of the loss (Qt's, 3 s after it).
    const auto comesBackWithin = 8s;
    testing::waitUntil(
        [&] {
            return server_->hasClient(worker_->pid()) == true
                || std::chrono::milliseconds(sinceLoss.elapsed()) > comesBackWithin;
        },
        kLongestAnswer);
    const bool back = server_->hasClient(worker_->pid()) == true;

    if (back) {
        for (const Sound& sound : sounds_)
            ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound));
        EXPECT_EQ(worker_->timesSaid(kSoundsOffLine), 0) << worker_->errors().toStdString();
        return;
    }
    QElapsedTimer sinceFirstPlay;
    sinceFirstPlay.start();
    for (const Sound& sound : sounds_)
        ASSERT_TRUE(worker_->play(sound)) << sound.key << ": play() did not return";
    ASSERT_TRUE(testing::waitUntil([&] { return worker_->timesSaid(kSoundsOffLine) > 0; }, kLongestAnswer))
        << "the console never said that the sounds are off; it said:\n"
        << worker_->errors().toStdString();
    const auto tellingTook = std::chrono::milliseconds(sinceFirstPlay.elapsed());
    // Another measurement: nothing more is said, not even after longer than the first telling took.
    for (const Sound& sound : sounds_)
        ASSERT_TRUE(worker_->play(sound)) << sound.key << ": play() did not return";
    testing::waitUntil([] { return false; }, tellingTook * 3 / 2);
    EXPECT_EQ(worker_->timesSaid(kSoundsOffLine), 1) << worker_->errors().toStdString();
    EXPECT_EQ(server_->streamsOf(worker_->pid()), 0);
}

INSTANTIATE_TEST_SUITE_P(ServerBack, MeasureSoundServerRestart,
                         ::testing::Values(Restart{"OneSecondLater", 1s}, Restart{"TenSecondsLater", 10s}),
                         [](const ::testing::TestParamInfo<Restart>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin
