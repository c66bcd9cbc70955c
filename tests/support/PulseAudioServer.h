#pragma once
// A private PulseAudio daemon for the tests of the sound layer, for the Qt suites only (it is a
// library of its own, tessarin_pulse_server, apart from the standard-library support library).
//
// The daemon has a null sink (no sound card is needed) in the format the test plays, so that
// what a client plays reaches the sink's monitor sample for sample, and a recorder (parec)
// reads that monitor. It listens on a socket in a temporary folder of its own, with its own
// home, runtime and state folders and no system configuration (-n with its own script): tests
// that run at the same time never meet, nothing reaches the user's server or home, and a
// client is sent here only by the address a test hands it. Every wait is bounded; the
// destructor kills whatever is still running.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessarin::testing {

class PulseAudioServer {
public:
    // 16-bit samples at `sampleRateHz`, `channels` of them.
    PulseAudioServer(int sampleRateHz, int channels);
    ~PulseAudioServer();
    PulseAudioServer(const PulseAudioServer&) = delete;
    PulseAudioServer& operator=(const PulseAudioServer&) = delete;

    // Starts the daemon (again, after kill()) and waits until it answers; false, with
    // failure() saying why, when it cannot start or does not answer in time.
    bool start();
    // Kills the daemon as a crash does (SIGKILL): its clients lose it, its socket stays behind.
    void kill();
    // Stops the daemon (SIGSTOP) as a server that hangs: its socket takes what a client sends,
    // and nothing is answered until answerAgain() (SIGCONT).
    void stopAnswering();
    void answerAgain();
    QString failure() const { return failure_; }
    // The daemon's process, for a client that stops it itself at a moment of its own.
    qint64 processId() const { return daemon_.processId(); }

    // The address a client is sent here by, as PULSE_SERVER takes it.
    QString address() const;
    // `base` with PULSE_SERVER pointing here.
    QProcessEnvironment clientEnvironment(QProcessEnvironment base) const;

    // Records the sink's monitor from now on (again, after a restart); false when the
    // recorder does not start.
    bool startRecording();
    // Everything recorded since startRecording(), as far as it has arrived.
    std::vector<std::int16_t> recording();
    // Whether the recording fell behind the clock while samples [from, to) of it came in, by more
    // than a recorder that keeps up ever does: the server, the recorder or this process got no
    // time for a while (a loaded machine). What was recorded then may be late or missing through
    // no fault of the client that played it. A stretch that came in unwatched counts as behind.
    bool recordingFellBehind(std::ptrdiff_t from, std::ptrdiff_t to);

    // The playback streams on the server of the process `pid`; none when pactl does not answer.
    std::optional<int> streamsOf(qint64 pid);
    // Whether the process `pid` is connected as a client; none when pactl does not answer.
    std::optional<bool> hasClient(qint64 pid);

private:
    std::optional<QString> pactl(const QStringList& arguments);
    QProcessEnvironment ownEnvironment() const;
    QString path(const QString& name) const { return folder_.filePath(name); }
    void stopRecording();
    void takeRecorded();

    int sampleRateHz_;
    int channels_;
    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess recorder_;
    QByteArray recorded_;
    // When the recording had reached how many samples, as this process read them: a recorder
    // that keeps up delivers them every few milliseconds, in step with the clock.
    struct Arrival {
        qint64 atNs;
        std::ptrdiff_t samples;
    };
    std::vector<Arrival> arrivals_;
    QElapsedTimer recordingClock_;
    QString failure_;
};

} // namespace tessarin::testing
