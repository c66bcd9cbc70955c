#include "SoundPlayer.h"

#include "SoundServerWatch.h"
#include "SoundThread.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <chrono>

namespace tessarin::platform {
namespace {

using namespace std::chrono_literals;

// What the server is asked to hold for a stream: Qt's sink asks for it as the stream's whole
// latency, which the server shares between the stream's buffer and the device. Far more than the
// 20 ms between two feeds of the sink, so that a sound thread that gets no time for a while on a
// loaded machine does not run the stream dry; small enough that a stream is closed soon after its
// sound, and that the device is not set to a long latency.
constexpr auto kServerLatency = 500ms;
// A sink goes idle with its buffer read to the end as soon as it has handed the server the last
// samples. The server then still holds up to the latency it was asked for, and a device may have
// some of its own beyond it; the stream closes once both have passed. On a null sink the end
// sound's stream went about 0.5 s after the sound's last sample was heard.
constexpr auto kDeviceLatency = 250ms;

// A sound is heard at its moment or not at all; it may be this late. A play is taken up within
// milliseconds of its hand-over, its stream opens within a round trip to the server, the server
// asks for more of it every few tens of milliseconds, and it ends within a few tens of
// milliseconds of its length after its hand-over. A play that the sound thread takes up only
// this long after its hand-over, or whose stream opened only this long after it, waited for a
// server that did not answer, and is dropped. A stream that the server has asked nothing of for
// this long, with samples of its sound still to hand over, or that has not played out by this
// long past its sound's length after its hand-over, is stopped, and what the sink still holds of
// its sound is dropped: a server that answers again after a while plays no sound of the past,
// neither one it held back, nor one that waited behind it, nor the rest of one it stopped in.
// What it had been handed already it plays when it answers again (the stream's latency at the
// most, and the sink's stop reaches it only after that): Qt's sink can stop a stream but not
// take back what its server holds.
constexpr auto kLatest = 1s;
// How often a stream that still has samples to hand over looks whether its server asked for any,
// and how late a look may come for the sound thread to have had its time meanwhile.
constexpr auto kStallLook = 100ms;
constexpr auto kLateLook = 300ms;

using Clock = std::chrono::steady_clock;

bool tooLateToStart(Clock::time_point handedOverAt)
{
    return Clock::now() - handedOverAt > kLatest;
}

// Qt's audio sink processes events in its destructor; deleted from the event loop, it does not
// run them inside the destructor of its owner. So is the sound thread's part of an output, whose
// sink goes with it.
struct DeleteInEventLoop {
    void operator()(QObject* object) const { object->deleteLater(); }
};
using Sink = std::unique_ptr<QAudioSink, DeleteInEventLoop>;

std::chrono::milliseconds duration(const QAudioFormat& format, qsizetype bytes)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::microseconds(format.durationForBytes(qint32(bytes))));
}

// Whether a stream of `format` opens on the default output; closed at once, nothing played.
bool aStreamOpens(const QAudioFormat& format)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QBuffer nothing; // the sink no longer reads it once stopped
    nothing.open(QIODevice::ReadOnly);
    const Sink sink(new QAudioSink(device, format));
    sink->start(&nothing);
    const bool opens = sink->state() != QAudio::StoppedState;
    sink->stop();
    return opens;
}

// An output's sink and its stream, in the sound thread: everything here runs there.
class SinkStream final : public QObject {
public:
    SinkStream()
    {
        playedOut_.setSingleShot(true);
        QObject::connect(&playedOut_, &QTimer::timeout, this, [this] { releaseSink(); });
        QObject::connect(&stallLook_, &QTimer::timeout, this, [this] { lookForStall(); });
    }
    ~SinkStream() override { releaseSink(); }

    // Plays `sound`, handed over at `handedOverAt`, unless that is too long ago.
    void start(const PcmSound& sound, Clock::time_point handedOverAt)
    {
        // A stream of its own for every play: the sound starts from its beginning, and the
        // last play's stream goes with what the server still holds of it.
        releaseSink();
        if (tooLateToStart(handedOverAt))
            return;
        // The default output of the moment, looked up at every play: the sounds follow a change
        // of device, and a device that is gone is not asked to play (Qt's sink would wait for
        // its stream for good). With none, the server is as good as gone.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            streamFailed(sound.format);
            return;
        }
        buffer_.close();
        buffer_.setData(sound.samples);
        buffer_.open(QIODevice::ReadOnly);
        sink_.reset(new QAudioSink(device, sound.format));
        sink_->setBufferSize(sound.format.bytesForDuration(std::chrono::microseconds(kServerLatency).count()));
        const int play = ++plays_;
        // Queued: the server's reports come from Qt's audio thread, and none is handled
        // inside start() or stop().
        QObject::connect(
            sink_.get(), &QAudioSink::stateChanged, this,
            [this, play](QAudio::State state) {
                if (play == plays_)
                    stateChanged(state);
            },
            Qt::QueuedConnection);
        sink_->start(&buffer_);
        if (sink_->state() == QAudio::StoppedState) {
            // A fatal error is Qt's word for no connection to the server.
            if (sink_->error() == QAudio::FatalError)
                streamFailed(sound.format);
            else
                releaseSink();
            return;
        }
        if (tooLateToStart(handedOverAt)) {
            // The stream opened once the server answered again: stopped now, before the sink is
            // first fed, it plays nothing.
            releaseSink();
            return;
        }
        playOutWithin_ = std::max(kServerLatency, duration(sound.format, sink_->bufferSize())) + kDeviceLatency;
        latestEnd_ = handedOverAt + duration(sound.format, sound.samples.size()) + kLatest;
        closeWithin(std::chrono::milliseconds::max());
        lastAsked_ = lastLook_ = Clock::now();
        handedOver_ = buffer_.pos();
        stallLook_.start(kStallLook);
    }

    void releaseSink()
    {
        playedOut_.stop();
        stallLook_.stop();
        if (sink_)
            sink_->stop(); // it no longer reads buffer_, and its stream is closed
        sink_.reset();
    }

private:
    void stateChanged(QAudio::State state)
    {
        if (!sink_)
            return;
        if (state == QAudio::IdleState && buffer_.atEnd()) {
            // The last sample is with the server (an underrun on the way is no end); the stream
            // closes once the device has played what the server still holds.
            stallLook_.stop();
            closeWithin(playOutWithin_);
        } else if (state == QAudio::StoppedState && sink_->error() == QAudio::FatalError) {
            streamFailed(sink_->format()); // the server went away in the middle of the sound
        }
    }

    // Closes the stream `time` from now, or at the latest end of its sound if that comes first.
    void closeWithin(std::chrono::milliseconds time)
    {
        const auto untilLatestEnd = std::chrono::ceil<std::chrono::milliseconds>(latestEnd_ - Clock::now());
        playedOut_.start(std::max(std::min(time, untilLatestEnd), 0ms));
    }

    // A server that asks for nothing more of a sound with samples still to hand over has stopped
    // playing it: the sink takes no more of it. A look that comes far later than it was due finds
    // a sound thread that got no time for a while, which is no stall of the server's.
    void lookForStall()
    {
        if (!sink_ || buffer_.atEnd()) {
            stallLook_.stop();
            return;
        }
        const Clock::time_point now = Clock::now();
        if (buffer_.pos() != handedOver_ || now - lastLook_ > kLateLook) {
            handedOver_ = buffer_.pos();
            lastAsked_ = now;
        } else if (now - lastAsked_ > kLatest) {
            releaseSink();
            return;
        }
        lastLook_ = now;
    }

    void streamFailed(const QAudioFormat& format)
    {
        releaseSink();
        soundStreamFailed([format] { return aStreamOpens(format); });
    }

    // Children, so that they move to the sound thread with their owner.
    QBuffer buffer_{this};
    QTimer playedOut_{this}; // closes the stream once its sound has played out, or should have
    QTimer stallLook_{this};
    Sink sink_;
    int plays_ = 0;
    std::chrono::milliseconds playOutWithin_{};
    Clock::time_point latestEnd_;
    Clock::time_point lastAsked_; // when the server last asked for more of the sound
    Clock::time_point lastLook_;
    qint64 handedOver_ = 0; // how much of the sound the sink had taken then
};

// The main thread's side of an output: every play is handed to its stream in the sound thread.
class DeviceOutput final : public SoundOutput {
public:
    explicit DeviceOutput(QThread& thread)
        : stream_(new SinkStream)
    {
        stream_->moveToThread(&thread);
        // A sink still open when the application ends is stopped in its own thread.
        QObject::connect(&thread, &QThread::finished, stream_.get(), &SinkStream::releaseSink, Qt::DirectConnection);
        // The first look-up connects to the audio server, and makes Qt's audio layer in the sound
        // thread: done now, it is not the first play's.
        QMetaObject::invokeMethod(stream_.get(), [] { QMediaDevices::defaultAudioOutput(); }, Qt::QueuedConnection);
    }

    void start(const PcmSound& sound) override
    {
        const int play = playHandedOver();
        const Clock::time_point handedOverAt = Clock::now();
        QMetaObject::invokeMethod(
            stream_.get(),
            [stream = stream_.get(), sound, play, handedOverAt] {
                stream->start(sound, handedOverAt);
                playTakenUp(play);
            },
            Qt::QueuedConnection);
    }

private:
    std::unique_ptr<SinkStream, DeleteInEventLoop> stream_; // deleted in the sound thread
};

// Where there is no sound thread (no application object), nothing is played.
class SilentOutput final : public SoundOutput {
public:
    void start(const PcmSound&) override {}
};

class PcmPlayer final : public SoundPlayer {
public:
    PcmPlayer(PcmSound sound, std::unique_ptr<SoundOutput> output)
        : sound_(std::move(sound))
        , output_(std::move(output))
    {
    }
    void play() override { output_->start(sound_); }

private:
    PcmSound sound_;
    std::unique_ptr<SoundOutput> output_;
};

SoundLoader* installedLoader = nullptr;

} // namespace

std::unique_ptr<SoundOutput> makeDeviceOutput()
{
    if (QThread* thread = soundThread())
        return std::make_unique<DeviceOutput>(*thread);
    return std::make_unique<SilentOutput>();
}

SoundLoader& SoundLoader::current()
{
    static ResourceSoundLoader resources;
    return installedLoader ? *installedLoader : resources;
}

SoundLoader* SoundLoader::install(SoundLoader* loader)
{
    SoundLoader* previous = installedLoader;
    installedLoader = loader;
    return previous;
}

ResourceSoundLoader::ResourceSoundLoader(OutputMaker makeOutput)
    : makeOutput_(std::move(makeOutput))
{
}

QString ResourceSoundLoader::resourcePath(const QString& name, const QString& type)
{
    return QStringLiteral(":/sounds/") + name + QLatin1Char('.') + type;
}

std::unique_ptr<SoundPlayer> ResourceSoundLoader::load(const QString& name, const QString& type)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return nullptr;
    QFile file(resourcePath(name, type));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    std::optional<PcmSound> sound = readWav(file.readAll());
    if (!sound) {
        qWarning("Sound %s: not a WAV sound that can be played", qPrintable(file.fileName()));
        return nullptr;
    }
    return std::make_unique<PcmPlayer>(std::move(*sound), makeOutput_());
}

} // namespace tessarin::platform
