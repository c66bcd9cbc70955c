// The start-up work: the people table at every start, then the automatic port choice, which
// stays in memory until the settings are saved.
#include "Application.h"
#include "Console.h"
#include "MainTabViewController.h"
#include "MainWindowController.h"
#include "SetInfo.h"
#include "SettingsArchive.h"
#include "ShellTestCase.h"
#include "StartupWork.h"
#include "TabIdentifiers.h"

#include <QFile>

namespace tessarin {
namespace {

class StartupTest : public testing::ShellTestCase {};

// The port lister is swapped for one that records the console text at the moment it is called, so
// finding the table message in that text shows the people table is made before any port is listed.
TEST_F(StartupTest, FirstStartCreatesTheTableBeforeListingPorts)
{
    ConsoleCapture console;
    std::string printedBeforeListing;
    ShellServices shell = services();
    shell.ports = [&] {
        printedBeforeListing = console.text();
        return QList<SerialPortEntry>{};
    };
    Application application(shell);
    EXPECT_NE(printedBeforeListing.find("Created User Table!!\n"), std::string::npos) << printedBeforeListing;
    // Eight tabs with the main tab selected are what a normal start leaves.
    EXPECT_EQ(application.tabs().count(), 8);
    EXPECT_EQ(application.tabs().selectedIdentifier(), tabs::kMainTab);
}

TEST_F(StartupTest, SecondStartPrintsTheStoresErrorAndStartsNormally)
{
    { Application first(services()); }
    people = std::make_unique<UserManager>(databasePath());
    ConsoleCapture console;
    Application second(services());
    EXPECT_EQ(console.text().find("Created User Table!!"), std::string::npos);
    // The store's failed create prints the "already exists" error, yet the start raises no alert
    // and still builds all tabs.
    EXPECT_NE(console.text().find("already exists"), std::string::npos) << "[" << console.text() << "]";
    EXPECT_EQ(second.tabs().count(), 8);
    EXPECT_EQ(alerts.shown().size(), 0u);
}

TEST_F(StartupTest, TheFirstPortWhoseNameBeginsWithUsbserialIsChosen)
{
    struct Case {
        const char* title;
        QList<SerialPortEntry> ports;
        QString chosen;
    };
    const Case cases[] = {
        {"second of three",
         {{"ttyS0", "/dev/ttyS0", ""}, {"usbserial-ttyUSB0", "/dev/ttyUSB0", ""}, {"usbserial-ttyUSB1", "/dev/ttyUSB1", ""}},
         "/dev/ttyUSB0"},
        {"contains but does not begin with", {{"my-usbserial", "/dev/a", ""}, {"ttyACM0", "/dev/b", ""}}, ""},
        {"letter case counts", {{"USBserial-ttyUSB0", "/dev/ttyUSB0", ""}, {"Usbserial", "/dev/c", ""}}, ""},
        {"the bare prefix", {{"usbserial", "/dev/cu.usbserial", ""}}, "/dev/cu.usbserial"},
        {"no ports", {}, ""},
    };
    // Each case starts from the archive defaults; an empty expected path means no port qualified,
    // since the match is a case-sensitive prefix test on the port's name, never on its device
    // path.
    for (const Case& c : cases) {
        SetInfo settings = SetInfo::archiveDefaults();
        chooseSerialPort(settings, [&] { return c.ports; });
        EXPECT_EQ(settings.serialPath, c.chosen) << c.title;
    }
}

TEST_F(StartupTest, ThePortGivenOnTheCommandLineIsFoundAmongTheArguments)
{
    struct Case {
        QStringList arguments;
        std::optional<QString> port;
    };
    // A value of nullopt means the option is absent; an empty string means it was given without a
    // value, either as the last word or followed by another option.
    const Case cases[] = {
        {{"tessarin"}, std::nullopt},
        {{"tessarin", "--serial-port", "/dev/pts/3"}, "/dev/pts/3"},
        {{"tessarin", "-platform", "xcb", "--serial-port", "/dev/ttyUSB0", "-style", "fusion"}, "/dev/ttyUSB0"},
        {{"tessarin", "--serial-port"}, ""},
        {{"tessarin", "--serial-port", "-platform", "xcb"}, ""},
        {{"--serial-port", "/dev/pts/1"}, std::nullopt},   // the program's own name is no option
    };
    for (const Case& c : cases)
        EXPECT_EQ(serialPortArgument(c.arguments), c.port) << c.arguments.join(' ').toStdString();
}

TEST_F(StartupTest, AStoredPathIsKeptAndThePortsAreNotEvenListed)
{
    // A stored path is kept even though no listed port has it.
    state->setInfo->serialPath = "/dev/ttyUSB7";   // absent device, as after unplugging
    ports = {{"usbserial-ttyUSB0", "/dev/ttyUSB0", ""}};
    Application application(services());
    EXPECT_EQ(state->setInfo->serialPath, "/dev/ttyUSB7");
    // A count of zero shows the start never called the port lister.
    EXPECT_EQ(portListings, 0);
}

TEST_F(StartupTest, TheChosenPathStaysInMemoryUntilTheSettingsAreSaved)
{
    SetInfo stored = SetInfo::archiveDefaults();
    // The archive is written and its bytes kept before the state is loaded from it, so the later
    // comparison can show that the start left the file untouched.
    ASSERT_TRUE(writeSettingsArchive(stored, setupFilePath()));
    const QByteArray before = [] {
        QFile file(setupFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    state = std::make_unique<DataContainerSingleton>(setupFilePath());
    ports = {{"ttyS0", "/dev/ttyS0", ""}, {"usbserial-ttyUSB0", "/dev/ttyUSB0", ""}};

    Application application(services());
    EXPECT_EQ(state->setInfo->serialPath, "/dev/ttyUSB0");
    QFile file(setupFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The archive read back still holds the default empty path, while memory holds the chosen one.
    EXPECT_EQ(readSettingsArchive(setupFilePath())->serialPath, QString());
}

} // namespace
} // namespace tessarin
