#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QtDebug>

namespace tessarin::platform {
namespace {

// Qt's audio sink processes events in its destructor; deleted from the event loop, it does not
// run them inside the destructor of the player's owner.
struct DeleteInEventLoop {
    void operator()(QObject* object) const { object->deleteLater(); }
};

class DeviceOutput final : public SoundOutput {
public:
    // The first look-up connects to the audio server: done here, it is not the first play's.
    DeviceOutput() { device_ = QMediaDevices::defaultAudioOutput(); }
    ~DeviceOutput() override { releaseSink(); }

    void start(const PcmSound& sound) override
    {
        // The default output of the moment, looked up at every play: the sounds follow a change
        // of device, one may come later, and a device that is gone is not asked to play (Qt's
        // sink would wait for its stream for good).
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            releaseSink();
            return;
        }
        if (!sink_ || device != device_ || sink_->format() != sound.format) {
            releaseSink();
            sink_.reset(new QAudioSink(device, sound.format));
            device_ = device;
        }
        // Stopping also drops what the audio server still holds of the last play.
        sink_->stop();
        buffer_.close();
        buffer_.setData(sound.samples);
        buffer_.open(QIODevice::ReadOnly);
        // The sink pulls the buffer from the event loop and stays open after its end, so that
        // the server plays out the last samples.
        sink_->start(&buffer_);
    }

private:
    void releaseSink()
    {
        if (sink_)
            sink_->stop(); // it no longer reads buffer_, and its stream is closed
        sink_.reset();
    }

    QBuffer buffer_;
    QAudioDevice device_;
    std::unique_ptr<QAudioSink, DeleteInEventLoop> sink_;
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
    return std::make_unique<DeviceOutput>();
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
