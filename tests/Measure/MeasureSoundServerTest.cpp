// The measurement screen's three sounds on a real sound server: a private PulseAudio daemon
// with a null sink in the sounds' own format, its monitor recorded, and a second process that
// plays the sounds through the program's own output (worker/SoundWorker.cpp). What reaches the
// monitor is what a listener would hear: each sound whole, its end included; the streams are
// what the server lists. A recorder that got no time on a loaded machine can miss what was
// played through no fault of the player: a hearing that fails while the recording fell behind
// is tried again, a few times; one that fails while the recording kept up fails the test.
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
#include <iostream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessarin {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSoundKeys[] = {"st_audio_ready_effect", "st_audio_start_effect", "st_audio_end_effect"};
constexpr char kSoundsOffLine[] =
    "tessarin: no sound server answers (none ran when the sounds were loaded, it went away, or it stopped "
    "answering); the sounds are off while none answers, and may stay off until Tessarin starts again.";
// What the player says at the end of the statics' teardown, which Qt's audio layer's is part of.
constexpr char kStaticTeardownLine[] = "the static teardown ran";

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
// A hearing spoilt by a starved recorder is tried again; a real fault fails every try.
constexpr int kHearingTries = 3;
// A server that stops once a sound has reached it still holds up to the half second the player
// asks it to hold, and plays that when it answers again; nothing more of the sound is heard then.
constexpr double kHeldByTheServerSeconds = 0.5;
// How long the player's main thread stays busy after a play, as the next screen may keep it.
constexpr auto kBusyMainThread = 1s;
// A sound that waits for the main thread starts that much later; one that does not starts
// within a few tens of milliseconds of its play, later than its unhurried play in the same run
// by far less than this.
constexpr auto kLongestExtraDelay = 500ms;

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
    // With `busyFor`, the player's main thread then stays busy that long in the same turn of its
    // event loop.
    bool play(const Sound& sound, std::chrono::milliseconds busyFor = {})
    {
        QByteArray command = "play " + sound.name.toUtf8() + '\n';
        if (busyFor.count() > 0)
            command += blockLine(busyFor);
        process_.write(command); // one write: both lines arrive together
        return waitFor("played " + sound.name.toUtf8() + '\n');
    }

    // Plays `sound` and stops the process `serverPid` there the moment play() has returned, as a
    // sound server that stops answering right at the play; false when the player did not say
    // both in time.
    bool playAndStopServer(const Sound& sound, qint64 serverPid)
    {
        process_.write("play " + sound.name.toUtf8() + "\nstop " + QByteArray::number(serverPid) + '\n');
        return waitFor("played " + sound.name.toUtf8() + '\n') && waitFor("stopped\n");
    }

    // Keeps the player's main thread busy for `busyFor` from now; returns at once.
    void block(std::chrono::milliseconds busyFor)
    {
        process_.write(blockLine(busyFor));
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

    // Asks it to end; false when it is still running after a bounded wait, or did not end well:
    // a sanitizer's report, or Qt's, ends it with an error, and a player that went through Qt's
    // audio teardown went where libpulse may abort (now and then after a server restart).
    bool quit()
    {
        QElapsedTimer sinceQuit;
        sinceQuit.start();
        process_.write("quit\n");
        const bool ended = process_.waitForFinished(15000);
        quitTook_ = std::chrono::milliseconds(sinceQuit.elapsed());
        return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0
            && timesSaid(kStaticTeardownLine) == 0;
    }
    // How long the last quit() took to see the process end.
    std::chrono::milliseconds quitTook() const { return quitTook_; }

private:
    // The worker's command that keeps its main thread busy for `busyFor`.
    static QByteArray blockLine(std::chrono::milliseconds busyFor)
    {
        return "block " + QByteArray::number(qint64(busyFor.count())) + '\n';
    }

    bool waitFor(const QByteArray& line)
    {
        return testing::waitUntil(
            [&] {
                output_ += process_.readAllStandardOutput();
                const bool said = output_.contains(line);
                if (said)
                    output_.remove(0, output_.indexOf(line) + line.size());
                return said;
            },
            kLongestAnswer);
    }

    QProcess process_;
    QByteArray output_;
    QByteArray errors_;
    std::chrono::milliseconds quitTook_{};
};

// One try at hearing a sound: whether it was heard as it should be, what was heard, and whether
// the recording fell behind meanwhile.
struct Hearing {
    std::ptrdiff_t at = -1; // where the copy starts in the recording, when there is one
    bool asItShouldBe = false;
    std::string heard;
    bool recordingFellBehind = false;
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
        if (serverRunsAtStart()) {
            ASSERT_NO_FATAL_FAILURE(startServer());
        }
        worker_.emplace(server_->clientEnvironment(QProcessEnvironment::systemEnvironment()));
        ASSERT_TRUE(worker_->started());
    }

    void TearDown() override
    {
        if (worker_) {
            EXPECT_TRUE(worker_->quit()) << "the player did not end well:\n" << worker_->errors().toStdString();
        }
    }

    virtual bool serverRunsAtStart() const { return true; }

    void startServer()
    {
        ASSERT_TRUE(server_->start()) << server_->failure().toStdString();
        ASSERT_TRUE(server_->startRecording()) << "the monitor cannot be recorded";
    }

    const Sound& sound(int index) const { return sounds_[std::size_t(index)]; }

    // Where the recording stands now.
    std::ptrdiff_t recorded() { return std::ptrdiff_t(server_->recording().size()); }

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

    // Waits until the first copy of `sound` at `from` or later has been heard as far as `part`
    // of it; where it starts. None when it was not in time.
    std::optional<std::ptrdiff_t> waitForStart(const Sound& sound, std::ptrdiff_t from, double part)
    {
        std::optional<std::ptrdiff_t> start;
        testing::waitUntil(
            [&] {
                const auto recording = server_->recording();
                const auto copies = copiesIn(recording, sound, from);
                if (copies.empty()
                    || copies.front() + std::ptrdiff_t(double(sound.length()) * part) > std::ptrdiff_t(recording.size()))
                    return false;
                start = copies.front();
                return true;
            },
            kLongestToHear);
        return start;
    }

    // The hearing of the copy of `sound` at `from` or later: whole, and no later than `latest`.
    Hearing hearWhole(const Sound& sound, std::ptrdiff_t from,
                      std::ptrdiff_t latest = std::numeric_limits<std::ptrdiff_t>::max())
    {
        Hearing hearing;
        const auto copy = waitForCopy(sound, from);
        if (!copy) {
            hearing.heard = std::string(sound.key) + ": not heard";
            hearing.recordingFellBehind = server_->recordingFellBehind(from, recorded());
            return hearing;
        }
        hearing.at = copy->at;
        hearing.heard = describe(sound, *copy);
        hearing.asItShouldBe = copy->whole() && copy->at <= latest;
        if (copy->at > latest)
            hearing.heard += ", " + std::to_string(double(copy->at - latest) / sound.sampleRateHz) + " s late";
        hearing.recordingFellBehind = server_->recordingFellBehind(from, copy->at + sound.length());
        return hearing;
    }

    // Runs `attempt` until it hears as it should, again while a failed hearing fell in a stretch
    // the recording fell behind, and fails with what was heard otherwise.
    template <typename Attempt>
    void expectHeardAsItShouldBe(Attempt attempt)
    {
        for (int tries = 1;; ++tries) {
            std::optional<Hearing> hearing;
            attempt(hearing);
            if (::testing::Test::HasFatalFailure())
                return;
            ASSERT_TRUE(hearing);
            if (hearing->asItShouldBe)
                return;
            if (!hearing->recordingFellBehind) {
                ADD_FAILURE() << hearing->heard << " (the recording kept up)";
                return;
            }
            if (tries == kHearingTries) {
                ADD_FAILURE() << hearing->heard << " (the recording fell behind on each of " << tries << " tries)";
                return;
            }
            std::cerr << "heard while the recording fell behind, tried again: " << hearing->heard << '\n';
        }
    }

    // Plays `sound`, checks that it was heard whole, and that 1 s later no stream of the player
    // is left on the server.
    void playAndHearWhole(const Sound& sound)
    {
        expectHeardAsItShouldBe([&](std::optional<Hearing>& hearing) {
            const std::ptrdiff_t from = recorded();
            ASSERT_TRUE(worker_->play(sound)) << sound.key << ": play() did not return";
            hearing = hearWhole(sound, from);
        });
        expectNoStreamASecondLater(sound);
    }

    void expectNoStreamASecondLater(const Sound& sound)
    {
        testing::runEventLoopFor(1s);
        EXPECT_EQ(server_->streamsOf(worker_->pid()), 0) << sound.key << ": a stream is left 1 s after the sound";
    }

    // How much sound has been heard at `from` or later, in seconds: the quiet stretches longer than
    // any within a sound left out, since a null sink that gets time again after a while plays the
    // time it missed at once, what it held and silence, and what it is handed meanwhile within it.
    double secondsHeardSince(std::ptrdiff_t from)
    {
        constexpr std::ptrdiff_t kLongestQuietInASound = 100;
        const auto recording = server_->recording();
        const auto quiet = [](std::int16_t sample) { return std::abs(sample) <= kSampleTolerance; };
        const auto start = recording.begin() + std::min(from, std::ptrdiff_t(recording.size()));
        std::ptrdiff_t heard = 0;
        for (auto at = start;;) {
            const auto loud = std::find_if_not(at, recording.end(), quiet);
            if (loud == recording.end())
                break;
            if (at != start && loud - at <= kLongestQuietInASound)
                heard += loud - at; // a quiet moment within a sound
            at = std::find_if(loud, recording.end(), quiet);
            heard += at - loud;
        }
        return double(heard) / sounds_.front().sampleRateHz;
    }

    // Whether any of the three sounds has been heard at `from` or later.
    bool anySoundHeardSince(std::ptrdiff_t from)
    {
        const auto recording = server_->recording();
        return std::any_of(sounds_.begin(), sounds_.end(),
                           [&](const Sound& sound) { return !copiesIn(recording, sound, from).empty(); });
    }

    // Whether anything but silence has been heard at `from` or later: sounds heard over each
    // other are none of the three.
    bool anythingHeardSince(std::ptrdiff_t from)
    {
        const auto recording = server_->recording();
        return std::any_of(recording.begin() + std::min(from, std::ptrdiff_t(recording.size())), recording.end(),
                           [](std::int16_t sample) { return std::abs(sample) > kSampleTolerance; });
    }

    // The next two measurements after a server came back later than Qt's one attempt to connect
    // again (Qt 6.4 then never does): either Qt's layer reached it after all and the sounds are
    // heard whole, or the console says once that the sounds are off and nothing is heard. The
    // line may have come while the server was away; it comes once at the most.
    void expectSoundsBackOrToldOffOnce(std::ptrdiff_t afterRestart)
    {
        for (int measurement = 0; measurement < 2; ++measurement) {
            for (const Sound& sound : sounds_)
                ASSERT_TRUE(worker_->play(sound)) << sound.key << ": play() did not return";
            testing::waitUntil([&] { return worker_->timesSaid(kSoundsOffLine) > 0; }, kLongestAnswer);
            waitFor(6s); // beyond the watch's look again after a failed stream
        }
        const int said = worker_->timesSaid(kSoundsOffLine);
        if (anySoundHeardSince(afterRestart)) {
            EXPECT_LE(said, 1) << worker_->errors().toStdString();
            for (const Sound& sound : sounds_)
                ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound));
            EXPECT_EQ(worker_->timesSaid(kSoundsOffLine), said) << worker_->errors().toStdString();
            return;
        }
        EXPECT_EQ(said, 1) << worker_->errors().toStdString();
        EXPECT_EQ(server_->streamsOf(worker_->pid()), 0);
    }

    // How long a player that played a sound takes to end, on this machine now.
    std::chrono::milliseconds quitTimeOfAnUnhurriedPlayer()
    {
        SoundWorker unhurried(server_->clientEnvironment(QProcessEnvironment::systemEnvironment()));
        EXPECT_TRUE(unhurried.started());
        EXPECT_TRUE(unhurried.play(sound(0)));
        waitFor(1s);
        EXPECT_TRUE(unhurried.quit()) << unhurried.errors().toStdString();
        return unhurried.quitTook();
    }

    // Asks the player to end, which it does with its own status within 2 s of what `unhurried`
    // took: the second the sound thread is given, and as much again for a loaded machine.
    void expectQuitAsSoonAs(std::chrono::milliseconds unhurried)
    {
        EXPECT_TRUE(worker_->quit()) << "the player did not end well:\n" << worker_->errors().toStdString();
        EXPECT_LT(worker_->quitTook(), unhurried + 2s) << "a player whose server answers ended in "
                                                       << unhurried.count() << " ms";
        worker_.reset();
    }

    static void waitFor(std::chrono::milliseconds time) { testing::runEventLoopFor(time); }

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
    expectHeardAsItShouldBe([&](std::optional<Hearing>& hearing) {
        const std::ptrdiff_t from = recorded();
        ASSERT_TRUE(worker_->play(end));
        // Played again once its first fifth has been heard.
        const auto first = waitForStart(end, from, 0.2);
        ASSERT_TRUE(first) << "not heard";
        ASSERT_TRUE(worker_->play(end));
        hearing = hearWhole(end, *first + end.length() / 5);
    });
    expectNoStreamASecondLater(end);
}

// The end sound is played right before the measurement is saved and the result screen is made,
// which keep the main thread from its event loop for a while. The sound plays whole and on time
// however long that is: busy right after play(), in the same turn of the loop, or once the
// sound is under way.
struct BusyMainThread {
    const char* name;
    bool sameTurnAsThePlay;
};

void PrintTo(const BusyMainThread& busy, std::ostream* out)
{
    *out << busy.name;
}

class MeasureSoundServerBusy : public MeasureSoundServer, public ::testing::WithParamInterface<BusyMainThread> {};

TEST_P(MeasureSoundServerBusy, TheEndSoundPlaysWholeAndOnTimeWhileTheMainThreadIsBusyForASecond)
{
    const Sound& end = sound(2);
    // The delay from play() to the sound in this run, unhurried.
    std::ptrdiff_t unhurriedDelay = 0;
    expectHeardAsItShouldBe([&](std::optional<Hearing>& hearing) {
        ASSERT_TRUE(worker_->play(end)) << "play() did not return";
        const std::ptrdiff_t played = recorded();
        hearing = hearWhole(end, played - end.samplesIn(0.5));
        unhurriedDelay = std::max<std::ptrdiff_t>(0, hearing->at - played);
    });
    waitFor(1s);

    const std::ptrdiff_t latestExtra = end.samplesIn(std::chrono::duration<double>(kLongestExtraDelay).count());
    expectHeardAsItShouldBe([&](std::optional<Hearing>& hearing) {
        std::ptrdiff_t played = 0;
        if (GetParam().sameTurnAsThePlay) {
            ASSERT_TRUE(worker_->play(end, kBusyMainThread)) << "play() did not return";
            played = recorded();
        } else {
            const std::ptrdiff_t from = recorded();
            ASSERT_TRUE(worker_->play(end)) << "play() did not return";
            played = recorded();
            ASSERT_TRUE(waitForStart(end, from, 0.1)) << "not heard";
            worker_->block(kBusyMainThread);
        }
        hearing = hearWhole(end, played - end.samplesIn(0.5), played + unhurriedDelay + latestExtra);
    });
    expectNoStreamASecondLater(end);
}

INSTANTIATE_TEST_SUITE_P(MainThread, MeasureSoundServerBusy,
                         ::testing::Values(BusyMainThread{"RightAfterPlay", true},
                                           BusyMainThread{"OnceTheSoundIsUnderWay", false}),
                         [](const ::testing::TestParamInfo<BusyMainThread>& info) {
                             return std::string(info.param.name);
                         });

// Qt's audio layer connects again once, 3 s after it lost its server. A server back before then:
// a sound played while it was down fails its stream quietly, and the next measurement's sounds
// are heard, with nothing said. A server back only after that: the sounds are heard if Qt's
// layer reaches it after all, and otherwise (Qt 6.4) the console says once that they are off.
struct Restart {
    const char* name;
    std::chrono::milliseconds downFor;
    bool soundsComeBack;
};

void PrintTo(const Restart& restart, std::ostream* out)
{
    *out << restart.name;
}

class MeasureSoundServerRestart : public MeasureSoundServer, public ::testing::WithParamInterface<Restart> {};

TEST_P(MeasureSoundServerRestart, TheNextSoundsAreHeardIfQtConnectsAgainOrTheConsoleSaysOnceThatTheyAreOff)
{
    ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound(0)));

    server_->kill();
    QElapsedTimer sinceLoss;
    sinceLoss.start();
    // Played while the server is down: its stream fails. Not at the very instant of the loss: a
    // stream that Qt 6.4 opens before its own connection has seen the loss fails to connect
    // ("pa_stream_connect_playback() failed!"), and Qt's teardown of that connection can then
    // meet the failed stream in libpulse, which aborts the player (seen once in 20 runs beside a
    // full load). That race is Qt's; what is tested here is a sound played while the server is
    // away.
    waitFor(300ms);
    ASSERT_TRUE(worker_->play(sound(1))) << "play() did not return with the server down";
    waitFor(std::max(GetParam().downFor - std::chrono::milliseconds(sinceLoss.elapsed()), 0ms));
    ASSERT_NO_FATAL_FAILURE(startServer());
    // Qt's layer is back, if at all, 3 s after the loss; the watch has looked again 5 s after the
    // failed play. Both surely by 10 s after the loss on a loaded machine.
    const auto settledAfter = 10s;
    waitFor(std::max(settledAfter - std::chrono::milliseconds(sinceLoss.elapsed()), 0ms));
    const std::ptrdiff_t afterRestart = recorded();

    if (GetParam().soundsComeBack) {
        EXPECT_EQ(server_->hasClient(worker_->pid()), true) << "Qt's audio layer did not connect again";
        for (const Sound& sound : sounds_)
            ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound));
        EXPECT_EQ(worker_->timesSaid(kSoundsOffLine), 0) << worker_->errors().toStdString();
        return;
    }
    expectSoundsBackOrToldOffOnce(afterRestart);
}

INSTANTIATE_TEST_SUITE_P(ServerBack, MeasureSoundServerRestart,
                         ::testing::Values(Restart{"OneSecondLater", 1s, true}, Restart{"TenSecondsLater", 10s, false}),
                         [](const ::testing::TestParamInfo<Restart>& info) { return std::string(info.param.name); });

// The sounds first loaded while no sound server runs, as by a measurement screen shown before
// the desktop's server started: Qt 6.4's layer, which tries to connect only then, never reaches
// the server that starts later, and the console says once that the sounds are off; a layer that
// reaches it plays the next sounds.
class MeasureSoundServerStartedLater : public MeasureSoundServer {
protected:
    bool serverRunsAtStart() const override { return false; }
};

TEST_F(MeasureSoundServerStartedLater, TheSoundsAreHeardOrTheConsoleSaysOnceThatTheyAreOff)
{
    for (const Sound& sound : sounds_)
        ASSERT_TRUE(worker_->play(sound)) << sound.key << ": play() did not return with no server";
    ASSERT_NO_FATAL_FAILURE(startServer());
    expectSoundsBackOrToldOffOnce(recorded());
}

// Qt's sink waits for its new stream and nothing else: a server that stops answering as a stream
// opens keeps the sound thread inside QAudioSink::start() for as long as it does not answer, and
// one that dies then (as one killed within 20 ms of a play can) may keep it there for good. That
// costs the sounds and nothing more: the main thread, which never waits there, says once that
// they are off, and the player ends about as soon as one whose server answers, with its own
// status, without Qt's audio teardown, which would wait for that thread and abort in libpulse.
TEST_F(MeasureSoundServer, AServerThatStopsAnsweringAsASoundOpensCostsOnlyTheSounds)
{
    const auto unhurriedQuit = quitTimeOfAnUnhurriedPlayer();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound(0)));

    server_->stopAnswering();
    ASSERT_TRUE(worker_->play(sound(2))) << "play() did not return with the server hanging";
    EXPECT_TRUE(testing::waitUntil([&] { return worker_->timesSaid(kSoundsOffLine) > 0; }, kLongestAnswer))
        << "nothing was said of the sounds; the player said:\n"
        << worker_->errors().toStdString();
    for (const Sound& sound : sounds_)
        ASSERT_TRUE(worker_->play(sound)) << sound.key << ": play() did not return";
    waitFor(6s);
    EXPECT_EQ(worker_->timesSaid(kSoundsOffLine), 1) << worker_->errors().toStdString();

    // The old end waited 5 s for the thread and then aborted.
    expectQuitAsSoonAs(unhurriedQuit);
    server_->answerAgain();
}

// A server that stops answering right at a play keeps the sound thread inside QAudioSink::start()
// until it answers again, 10 s later here, with the measurement's end sound played meanwhile. A
// sound is heard at its moment or not at all: once the server answers, nothing of those two is
// heard, neither the one whose stream it held back nor the one that waited behind it, and the
// next measurement's sounds are heard whole. The console has said at most once that the sounds
// are off, and the player ends as soon as one whose server always answered.
TEST_F(MeasureSoundServer, AServerThatAnswersAgainPlaysNoOldSoundAndTheNextSoundsWhole)
{
    const auto unhurriedQuit = quitTimeOfAnUnhurriedPlayer();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound(0)));

    ASSERT_TRUE(worker_->playAndStopServer(sound(1), server_->processId())) << "the player did not play and stop";
    waitFor(2s);
    ASSERT_TRUE(worker_->play(sound(2))) << "play() did not return with the server stopped";
    waitFor(8s);
    const std::ptrdiff_t atLetGo = recorded();
    server_->answerAgain();
    // Well past the moment the old sounds were heard, as soon as the server answered.
    waitFor(3s);
    EXPECT_FALSE(anythingHeardSince(atLetGo)) << "a sound of the wait was heard once the server answered";
    EXPECT_LE(worker_->timesSaid(kSoundsOffLine), 1) << worker_->errors().toStdString();

    for (const Sound& sound : sounds_)
        ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound));
    EXPECT_LE(worker_->timesSaid(kSoundsOffLine), 1) << worker_->errors().toStdString();
    expectQuitAsSoonAs(unhurriedQuit);
}

// A sound server that gets no time for a moment (a loaded machine) opens a sound's stream once it
// gets time again: a sound held back under half a second at its play is heard whole, only that
// much later.
TEST_F(MeasureSoundServer, ASoundTheServerHoldsBackForLessThanHalfASecondIsHeardWhole)
{
    const Sound& end = sound(2);
    expectHeardAsItShouldBe([&](std::optional<Hearing>& hearing) {
        const std::ptrdiff_t from = recorded();
        ASSERT_TRUE(worker_->playAndStopServer(end, server_->processId())) << "the player did not play and stop";
        waitFor(400ms);
        server_->answerAgain();
        hearing = hearWhole(end, from);
    });
    expectNoStreamASecondLater(end);
}

// A server that stops once a sound has reached it holds what it was handed of that sound, and
// the player hands it nothing more: the sound is stopped once its server has asked for nothing
// for a second, so that a server that answers again, sooner or later, plays at most what it
// held. That costs the sound and nothing more: nothing is said, the next measurement's sounds
// are heard whole, and the player ends as soon as one whose server always answered.
class MeasureSoundServerStoppedInASound : public MeasureSoundServer,
                                          public ::testing::WithParamInterface<std::chrono::milliseconds> {};

TEST_P(MeasureSoundServerStoppedInASound, AServerThatAnswersAgainPlaysAtMostWhatItHeldAndTheNextSoundsWhole)
{
    const auto unhurriedQuit = quitTimeOfAnUnhurriedPlayer();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound(0)));

    const Sound& end = sound(2);
    const std::ptrdiff_t from = recorded();
    ASSERT_TRUE(worker_->play(end)) << "play() did not return";
    ASSERT_TRUE(waitForStart(end, from, 0.1)) << "not heard";
    server_->stopAnswering();
    waitFor(GetParam());
    const std::ptrdiff_t atLetGo = recorded();
    server_->answerAgain();
    // Well past the moment the rest of the sound would have been heard.
    waitFor(3s);
    EXPECT_LE(secondsHeardSince(atLetGo), kHeldByTheServerSeconds) << "heard once the server answered again";
    EXPECT_LE(worker_->timesSaid(kSoundsOffLine), 1) << worker_->errors().toStdString();

    for (const Sound& sound : sounds_)
        ASSERT_NO_FATAL_FAILURE(playAndHearWhole(sound));
    EXPECT_LE(worker_->timesSaid(kSoundsOffLine), 1) << worker_->errors().toStdString();
    expectQuitAsSoonAs(unhurriedQuit);
}

INSTANTIATE_TEST_SUITE_P(HeldFor, MeasureSoundServerStoppedInASound, ::testing::Values(1500ms, 10s),
                         [](const ::testing::TestParamInfo<std::chrono::milliseconds>& info) {
                             return std::to_string(info.param.count()) + "ms";
                         });

} // namespace
} // namespace tessarin
