// A second process that plays the measurement screen's sounds as the program does: players of
// the resource loader on the default audio output (whatever PULSE_SERVER of its environment
// names), for the tests against a real sound server. It reads commands on stdin:
//
//   play <name>    plays the compiled-in sound <name> (its player made at its first play and
//                  kept, as the screen keeps its three), then prints "played <name>" once
//                  play() has returned, or "missing <name>"
//   block <ms>     keeps the main thread busy for <ms> milliseconds without its event loop, as
//                  the measurement screen's save and result screen do right after the end
//                  sound; sent in one write with a play, it runs in the same turn of the loop
//   stop <pid>     stops the process <pid> (SIGSTOP), as a sound server that stops answering;
//                  sent in one write with a play, it stops it the moment play() has returned,
//                  before the sound thread can have opened the play's stream, then prints
//                  "stopped"
//   quit           ends the process (so does the end of stdin)
//
// stdout carries only the lines above; what the sound layer says goes to stderr, as in the
// program. So does "the static teardown ran", at the very end of a process that went through
// the statics' teardown, Qt's audio layer's with it, which the sound layer skips.
#include "SoundPlayer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using namespace tessarin::platform;

void say(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

class Commands {
public:
    void readAvailable()
    {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending_.append(chunk, qsizetype(got));
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const QByteArray line = pending_.left(end).trimmed();
            pending_.remove(0, end + 1);
            run(line);
        }
    }

private:
    void run(const QByteArray& line)
    {
        if (line == "quit") {
            QCoreApplication::quit();
        } else if (line.startsWith("play ")) {
            const QByteArray name = line.mid(5);
            auto& player = players_[name];
            if (!player)
                player = SoundLoader::current().load(QString::fromUtf8(name), QStringLiteral("wav"));
            if (!player) {
                say("missing " + name);
                return;
            }
            player->play();
            say("played " + name);
        } else if (line.startsWith("stop ")) {
            ::kill(pid_t(line.mid(5).toLongLong()), SIGSTOP);
            say("stopped");
        } else if (line.startsWith("block ")) {
            QThread::msleep(line.mid(6).toULong());
            say("unblocked");
        }
    }

    QByteArray pending_;
    std::map<QByteArray, std::unique_ptr<SoundPlayer>> players_;
};

// Registered before anything else, so it runs after every other static's teardown.
void sayTheStaticTeardownRan()
{
    std::fputs("the static teardown ran\n", stderr);
}

} // namespace

int main(int argc, char** argv)
{
    std::atexit(sayTheStaticTeardownRan);
    QCoreApplication app(argc, argv);
    Commands commands;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&commands] { commands.readAvailable(); });
    return app.exec();
}
