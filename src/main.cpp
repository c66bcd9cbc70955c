// Builds and runs the application. Three commands work without a display: `--help`,
// `--version` and `--set-delete-password`; without a display the program says so and ends
// with an error. `--serial-port <path>` measures through that port in this run.
// A second start on a data folder that a running copy holds says so and ends with exit code 3;
// a data folder this account cannot write, or a lock it cannot remove, is told and the start
// ends with exit code 4, as does a people database that is damaged or is no database at all,
// one that is a link to nothing, a folder or a file this account cannot read and write, and
// one that is missing or holds no people beside stored measurements.
#include "Application.h"
#include "DataContainerSingleton.h"
#include "DataFolder.h"
#include "DeletePassword.h"
#include "GuideOpener.h"
#include "InstanceLock.h"
#include "ProcessStartUp.h"
#include "StartupWork.h"
#include "UserManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr int kNoDisplayExit = 1;
constexpr int kUsageExit = 2;
constexpr int kAlreadyRunningExit = 3;
constexpr int kCannotStartExit = 4;

void printUsage(std::FILE* out)
{
    std::fputs("usage: tessarin [--version | --set-delete-password | --help] [--serial-port PATH] [Qt options]\n"
               "  --version              print the version and exit\n"
               "  --set-delete-password  set the password that guards the deletion of a person\n"
               "                         (asks twice; needs write access to the installation's settings)\n"
               "  --serial-port PATH     measure through the serial port at PATH in this run, such as the\n"
               "                         pseudo-terminal of tessarin-sensor-sim; the settings screen's Save\n"
               "                         keeps it\n",
               out);
}

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Where the Help menu finds the PDF guides: the first of the searched folders that exists.
void printGuideFolder(std::FILE* out)
{
    const QStringList folders = tessarin::platform::defaultGuideFolders();
    for (const QString& folder : folders) {
        if (QDir(folder).exists()) {
            std::fprintf(out, "guides: %s\n", qPrintable(QDir::toNativeSeparators(folder)));
            return;
        }
    }
    std::fprintf(out, "guides: none found (looked in %s)\n", qPrintable(folders.join(QStringLiteral(", "))));
}

bool hasArgument(int argc, char** argv, std::string_view argument)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] == argument)
            return true;
    return false;
}

// A platform chosen by the environment or by "-platform" needs no desktop session; the
// default one (xcb or wayland) needs a display to connect to.
bool displayAvailable(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || hasArgument(argc, argv, "-platform")
        || hasArgument(argc, argv, "--platform"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void reportNoDisplay(const char* detail)
{
    std::fprintf(stderr,
                 "tessarin: no display to show the window on (%s).\n"
                 "Start it from a desktop session, or set DISPLAY or WAYLAND_DISPLAY.\n",
                 detail);
}

// Qt ends the process with abort() when its platform plugin cannot start (for example a
// DISPLAY that names no running X server). While the application object is made, that is
// turned into the same clear message and exit code as a missing display.
bool g_startingPlatform = false;
QtMessageHandler g_defaultHandler = nullptr;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && g_startingPlatform) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        reportNoDisplay("the window system could not be reached");
        std::_Exit(kNoDisplayExit);
    }
    if (g_defaultHandler)
        g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    if (hasArgument(argc, argv, "--help") || hasArgument(argc, argv, "-h")) {
        QCoreApplication core(argc, argv);   // the guides are found from the executable's folder
        tessarin::startUp();
        printUsage(stdout);
        printGuideFolder(stdout);
        return 0;
    }
    if (hasArgument(argc, argv, "--version")) {
        std::printf("%s %s\n", tessarin::kApplicationName, TESSARIN_VERSION);
        return 0;
    }
    if (hasArgument(argc, argv, tessarin::kSetDeletePasswordOption)) {
        QCoreApplication core(argc, argv);
        tessarin::startUp();
        return tessarin::runSetDeletePasswordCommand();
    }
    const std::optional<QString> serialPort = tessarin::serialPortArgument(argumentList(argc, argv));
    if (serialPort && serialPort->isEmpty()) {
        std::fprintf(stderr, "tessarin: %s needs the device path of the port\n", tessarin::kSerialPortOption);
        printUsage(stderr);
        return kUsageExit;
    }
    if (!displayAvailable(argc, argv)) {
        reportNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return kNoDisplayExit;
    }

    g_defaultHandler = qInstallMessageHandler(startupMessageHandler);
    g_startingPlatform = true;
    QApplication app(argc, argv);
    g_startingPlatform = false;
    tessarin::startUp();

    // Before anything is made in it: the lock's path below makes the folder.
    if (!tessarin::checkDataFolderAccess())
        return kCannotStartExit;
    // Before the lock, which makes a file: a database that cannot be used makes the start end
    // with nothing made anywhere.
    if (!tessarin::checkPeopleDatabaseFile())
        return kCannotStartExit;
    // Held until the process ends: a second copy on the same data folder stops here.
    tessarin::InstanceLock dataFolderLock(tessarin::instanceLockPath());
    switch (tessarin::claimDataFolder(dataFolderLock)) {
    case tessarin::StartDecision::GoOn:
        break;
    case tessarin::StartDecision::AlreadyRunning:
        return kAlreadyRunningExit;
    case tessarin::StartDecision::CannotStart:
        return kCannotStartExit;
    }
    // Before any store opens its file (the people store would make a missing database) and
    // before the stores are prepared (which removes leftovers in the data folder).
    if (!tessarin::checkPeopleDatabaseBesideMeasurements())
        return kCannotStartExit;

    if (serialPort)
        tessarin::DataContainerSingleton::shared().setInfo->serialPath = *serialPort;
    const tessarin::DeletePasswordStore passwords;
    tessarin::Application application({
        .people = tessarin::UserManager::shared(),
        .state = tessarin::DataContainerSingleton::shared(),
        .passwords = passwords,
        .dataFolderHeld = dataFolderLock.isHeld(),
    });
    // The stores are prepared now: a people database that cannot be read ends the start here.
    if (!tessarin::checkPeopleDatabase(tessarin::UserManager::shared()))
        return kCannotStartExit;
    application.show();
    return QApplication::exec();
}
