// Test main for suites that need Qt: every run gets its own empty home folder, so that
// QStandardPaths, QSettings and the Documents folder never reach the real account, and
// widgets render on the suite's platform (offscreen, with its screens where the suite names
// them) unless the environment names another. The process starts up through the program's own
// start-up, so a test in a German session sees what the program shows there, and the pages
// print with the fonts the program prints with.
#include "ProcessStartUp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace tessarin::testing {
// Written by the suite's CMake function (tests/CMakeLists.txt), one per test program.
extern const char kQtPlatform[];

namespace {

// What a test released with deleteLater() is deleted as the test ends, not in the next test's
// event loop: a serial port released open would otherwise see its closed line there and warn
// into that test. Under ctest each test's process ends with it.
class DeferredDeletesAtTestEnd final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace
} // namespace tessarin::testing

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    qputenv("XDG_RUNTIME_DIR", root + "/.runtime");
    QDir().mkpath(QString::fromLocal8Bit(root + "/.runtime"));
    QFile::setPermissions(QString::fromLocal8Bit(root + "/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // No sound server of the machine, and none started for a test: libpulse starts a server of
    // its own for a client that finds none, unless the client is told where its server is. A
    // test against a sound server starts a private one and sends its player there.
    qputenv("PULSE_SERVER", "unix:" + root + "/.runtime/no-sound-server");
    qputenv("XDG_CONFIG_DIRS", root + "/etc/xdg");
    qputenv("XDG_DATA_DIRS", root + "/usr/share");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", tessarin::testing::kQtPlatform);

    QApplication app(argc, argv);
    tessarin::startUp({QStringLiteral(TESSARIN_FONTS_DIR)});
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new tessarin::testing::DeferredDeletesAtTestEnd);
    return RUN_ALL_TESTS();
}
