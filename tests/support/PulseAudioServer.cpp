#include "PulseAudioServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>

namespace tessarin::testing {
namespace {

using namespace std::chrono_literals;

constexpr char kSink[] = "tessarin_null";
// A daemon comes up in well under a second; the rest is room for a loaded machine.
constexpr auto kLongestStart = 15s;
constexpr auto kLongestPactl = 10s;
constexpr auto kLongestExit = 5s;
// A null sink that has just been loaded plays the first stream that opens within about 2 s of its
// load only about 2 s after the load, whatever it was handed: a wait no client meets on a server
// that has been running for a while, and a sound that the player rightly drops as late. The
// daemon is handed out once that time is surely over.
constexpr auto kFirstBlockOver = 3s;
// The recorder is asked for 10 ms fragments; one that falls further behind the clock than this,
// or a stretch this process did not look at for this long, is a starved recorder (or server).
constexpr auto kRecorderBehind = 100ms;

int msecs(std::chrono::milliseconds time)
{
    return int(time.count());
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
}

// A test that dies leaves no daemon or recorder behind: they die with it.
void dieWithTheTest(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(msecs(kLongestExit));
}

int itemsOfProcess(const QString& pactlListing, qint64 pid)
{
    return int(pactlListing.count(QStringLiteral("application.process.id = \"%1\"").arg(pid)));
}

} // namespace

PulseAudioServer::PulseAudioServer(int sampleRateHz, int channels)
    : sampleRateHz_(sampleRateHz)
    , channels_(channels)
{
    dieWithTheTest(daemon_);
    dieWithTheTest(recorder_);
    // Read as it comes, whenever the event loop runs, so that its arrivals are timed.
    QObject::connect(&recorder_, &QProcess::readyReadStandardOutput, &recorder_, [this] { takeRecorded(); });
}

PulseAudioServer::~PulseAudioServer()
{
    stopRecording();
    kill();
}

QString PulseAudioServer::address() const
{
    return QStringLiteral("unix:") + path(QStringLiteral("runtime/pulse/native"));
}

QProcessEnvironment PulseAudioServer::clientEnvironment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("PULSE_SERVER"), address());
    return base;
}

// Nothing of the test's or the user's environment: folders of its own, and the C locale so
// that pactl's listings read the same in every test run.
QProcessEnvironment PulseAudioServer::ownEnvironment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), path(QStringLiteral("runtime/pulse")));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), path(QStringLiteral("state")));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

bool PulseAudioServer::start()
{
    failure_.clear();
    if (!folder_.isValid()) {
        failure_ = QStringLiteral("no temporary folder for the sound server: ") + folder_.errorString();
        return false;
    }
    for (const char* tool : {"pulseaudio", "pactl", "parec"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            failure_ = QStringLiteral("%1 is not installed: the tests against a sound server need the "
                                      "Debian packages pulseaudio and pulseaudio-utils")
                           .arg(QLatin1String(tool));
            return false;
        }
    }
    for (const char* folder : {"home/.config", "runtime/pulse", "state"})
        QDir().mkpath(path(QLatin1String(folder)));
    // The runtime folder is private, as the daemon and its clients expect.
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QFile script(path(QStringLiteral("server.pa")));
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure_ = QStringLiteral("cannot write the sound server's script: ") + script.errorString();
        return false;
    }
    script.write(QStringLiteral("load-module module-null-sink sink_name=%1 rate=%2 channels=%3 format=s16le\n"
                                "load-module module-native-protocol-unix socket=\"%4\" auth-anonymous=1\n"
                                "set-default-sink %1\n")
                     .arg(QLatin1String(kSink))
                     .arg(sampleRateHz_)
                     .arg(channels_)
                     .arg(path(QStringLiteral("runtime/pulse/native")))
                     .toLocal8Bit());
    script.close();

    daemon_.setProcessEnvironment(ownEnvironment());
    daemon_.setStandardOutputFile(path(QStringLiteral("daemon.log")), QIODevice::Append);
    daemon_.setStandardErrorFile(path(QStringLiteral("daemon.log")), QIODevice::Append);
    // -n: no default script, only ours; as root (CI), --system=false keeps it a per-user
    // daemon in these folders; no real-time scheduling, no CPU watchdog on a loaded machine.
    daemon_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("-F"), script.fileName(), QStringLiteral("--daemonize=no"),
                   QStringLiteral("--system=false"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                   QStringLiteral("--no-cpu-limit"), QStringLiteral("--log-target=stderr"),
                   QStringLiteral("--log-level=error")});
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (!daemon_.waitForStarted(msecs(kLongestStart))) {
        failure_ = QStringLiteral("pulseaudio did not start: ") + daemon_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(kLongestStart);
    while (!pactl({QStringLiteral("info")})) {
        if (daemon_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            failure_ = QStringLiteral("pulseaudio did not come up: ") + readAll(path(QStringLiteral("daemon.log")));
            kill();
            return false;
        }
        QThread::msleep(20);
    }
    QThread::msleep(std::max<qint64>(0, msecs(kFirstBlockOver) - sinceStart.elapsed()));
    return true;
}

void PulseAudioServer::kill()
{
    end(daemon_);
}

void PulseAudioServer::stopAnswering()
{
    if (daemon_.state() != QProcess::NotRunning)
        ::kill(pid_t(daemon_.processId()), SIGSTOP);
}

void PulseAudioServer::answerAgain()
{
    if (daemon_.state() != QProcess::NotRunning)
        ::kill(pid_t(daemon_.processId()), SIGCONT);
}

std::optional<QString> PulseAudioServer::pactl(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(clientEnvironment(ownEnvironment()));
    tool.start(QStringLiteral("pactl"), arguments);
    if (!tool.waitForFinished(msecs(kLongestPactl))) {
        end(tool);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

std::optional<int> PulseAudioServer::streamsOf(qint64 pid)
{
    const auto listing = pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
    return listing ? std::optional(itemsOfProcess(*listing, pid)) : std::nullopt;
}

std::optional<bool> PulseAudioServer::hasClient(qint64 pid)
{
    const auto listing = pactl({QStringLiteral("list"), QStringLiteral("clients")});
    return listing ? std::optional(itemsOfProcess(*listing, pid) > 0) : std::nullopt;
}

bool PulseAudioServer::startRecording()
{
    stopRecording();
    recorded_.clear();
    arrivals_.clear();
    recorder_.setProcessEnvironment(clientEnvironment(ownEnvironment()));
    recorder_.setStandardErrorFile(path(QStringLiteral("recorder.log")), QIODevice::Append);
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--device=%1.monitor").arg(QLatin1String(kSink)), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(sampleRateHz_),
                     QStringLiteral("--channels=%1").arg(channels_), QStringLiteral("--latency-msec=10")});
    if (!recorder_.waitForStarted(msecs(kLongestStart)))
        return false;
    // Recording once the server lists the recorder's stream: what is played from now on is in it.
    const QDeadlineTimer deadline(kLongestStart);
    while (recorder_.state() == QProcess::Running && !deadline.hasExpired()) {
        const auto listing = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
        if (listing && !listing->trimmed().isEmpty()) {
            recordingClock_.start();
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

void PulseAudioServer::takeRecorded()
{
    const QByteArray more = recorder_.readAllStandardOutput();
    if (more.isEmpty() || !recordingClock_.isValid())
        return;
    recorded_ += more;
    arrivals_.push_back({recordingClock_.nsecsElapsed(), std::ptrdiff_t(recorded_.size() / 2 / channels_)});
}

bool PulseAudioServer::recordingFellBehind(std::ptrdiff_t from, std::ptrdiff_t to)
{
    takeRecorded();
    if (arrivals_.empty())
        return true;
    const auto behind = [this](const Arrival& arrival) {
        return double(arrival.atNs) * 1e-9 * sampleRateHz_ - double(arrival.samples);
    };
    // The lag of the recorder at its best: its own latency and that of the start.
    double steadiest = behind(arrivals_.front());
    for (const Arrival& arrival : arrivals_)
        steadiest = std::min(steadiest, behind(arrival));
    const double tooFar = std::chrono::duration<double>(kRecorderBehind).count() * sampleRateHz_;
    const qint64 unwatchedNs = std::chrono::nanoseconds(kRecorderBehind).count();
    for (std::size_t i = 0; i < arrivals_.size(); ++i) {
        const std::ptrdiff_t before = i == 0 ? 0 : arrivals_[i - 1].samples;
        if (arrivals_[i].samples <= from || before >= to)
            continue; // nothing of the stretch came in here
        if (behind(arrivals_[i]) - steadiest > tooFar)
            return true;
        if (i > 0 && arrivals_[i].atNs - arrivals_[i - 1].atNs > unwatchedNs)
            return true;
    }
    return arrivals_.back().samples < to; // the end has not even arrived
}

std::vector<std::int16_t> PulseAudioServer::recording()
{
    takeRecorded();
    std::vector<std::int16_t> samples(std::size_t(recorded_.size()) / sizeof(std::int16_t));
    if (!samples.empty())
        std::memcpy(samples.data(), recorded_.constData(), samples.size() * sizeof(std::int16_t));
    return samples;
}

void PulseAudioServer::stopRecording()
{
    recordingClock_.invalidate();
    end(recorder_);
}

} // namespace tessarin::testing
