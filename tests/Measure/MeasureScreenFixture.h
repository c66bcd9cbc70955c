#pragma once
// The measurement screen over a simulated sensor: a screen built from stores in a temporary
// folder, a recorded tab switch, scripted alerts, recorded sounds, helpers that wait on the
// event loop with a bound, and the main window around the tabs for the tests of quitting.
#include "AlertScript.h"
#include "Clock.h"
#include "Console.h"
#include "DataContainerSingleton.h"
#include "DataFolder.h"
#include "DeletePassword.h"
#include "MainTabViewController.h"
#include "MainWindowController.h"
#include "Localize.h"
#include "MeasureViewController.h"
#include "NamedImage.h"
#include "PPGResultManager.h"
#include "QvHoverNSButton.h"
#include "StandInScreen.h"
#include "TabIdentifiers.h"
#include "SensorSimulator.h"
#include "SoundPlayer.h"
#include "UserInfo.h"
#include "UserManager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QtEndian>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessarin::measuretest {

using namespace std::chrono_literals;

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = 60s)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::usleep(200);
    }
    return true;
}

// Lets the event loop run for a while (notifications that must not come).
inline void settle(std::chrono::milliseconds time = 100ms)
{
    QDeadlineTimer deadline(time);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Without a running event loop, released objects are only deleted when asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Records which sounds were made and played, in order; `missing` names get no player.
class RecordedSounds final : public platform::SoundLoader {
public:
    RecordedSounds() : previous_(install(this)) {}
    ~RecordedSounds() override { install(previous_); }

    std::unique_ptr<platform::SoundPlayer> load(const QString& name, const QString& type) override
    {
        loaded.push_back(name + QLatin1Char('.') + type);
        if (missing)
            return nullptr;
        return std::make_unique<Player>(*this, name);
    }

    std::vector<QString> loaded;
    std::vector<QString> played;
    bool missing = false;

private:
    struct Player final : platform::SoundPlayer {
        Player(RecordedSounds& owner, QString name) : owner(owner), name(std::move(name)) {}
        void play() override { owner.played.push_back(name); }
        RecordedSounds& owner;
        QString name;
    };
    SoundLoader* previous_;
};

// The files of the data folder, by name, with their samples. A file looked up with at() that
// is not there fails the test, naming the files that are, and has no samples: the test goes on
// to say what else is wrong instead of ending on std::map's exception.
struct StoredFiles : std::map<QString, std::vector<std::int32_t>> {
    const std::vector<std::int32_t>& at(const QString& name) const
    {
        if (const auto found = find(name); found != end())
            return found->second;
        QStringList names;
        for (const auto& file : *this)
            names.append(file.first);
        ADD_FAILURE() << "the data folder holds no file " << name.toStdString() << "; it holds: "
                      << (names.isEmpty() ? QStringLiteral("nothing") : names.join(QStringLiteral(", "))).toStdString();
        static const std::vector<std::int32_t> none;
        return none;
    }
};

inline StoredFiles storedFiles()
{
    StoredFiles files;
    const QDir folder(dataFolderPath());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        std::vector<std::int32_t> samples(std::size_t(bytes.size() / 4));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = qFromLittleEndian<qint32>(bytes.constData() + 4 * i);
        files[name] = std::move(samples);
    }
    return files;
}

// Whether the button's normal look is the image that the localized key names (icons made
// from one file compare by what they draw).
inline bool showsImage(const view::QvHoverNSButton& button, const char* key)
{
    const QSize size(120, 50);
    const QImage shown = button.originalBackgroundImage().pixmap(size).toImage();
    return !shown.isNull() && shown == view::namedImage(localized(QLatin1String(key))).pixmap(size).toImage();
}

class MeasureScreenTest : public ::testing::Test {
protected:
    MeasureScreenTest()
        : state(folder.filePath(QStringLiteral("setup"))), people(folder.filePath(QStringLiteral("people.db")))
    {
        // The data folder belongs to the test program's home: every test starts it empty, before
        // its person is registered, since the numbering counts the files an earlier test left.
        QDir(dataFolderPath()).removeRecursively();
        QDir().mkpath(dataFolderPath());
        people.createTable();
        UserInfo person;
        person.strID = QStringLiteral("C-17");
        person.strName = QStringLiteral("Hana Kim");
        person.genderType = GanderType::Female;
        person.yearBirth = 1980;
        person.monthBirth = 4;
        person.dayBirth = 2;
        person.userNO = people.insertUser(person);
        state.selectedUserInfo = std::make_shared<UserInfo>(person);
        state.selectedResults.push_back(nullptr); // stands for a loaded list
        tabs.addTab(QLatin1String(tessarin::tabs::kMainTab), new testing::StandInScreen);
        screen = new MeasureViewController(MeasureScreenServices{state, people, files});
        tabs.addTab(QLatin1String(tessarin::tabs::kMeasureTab), screen);
        for (const char* identifier : {tessarin::tabs::kUserInfoTab, tessarin::tabs::kApgResultTab,
                                       tessarin::tabs::kHrvResultTab})
            tabs.addTab(QLatin1String(identifier), new testing::StandInScreen);
        QObject::connect(&tabs, &MainTabViewController::tabSelected,
                         [this](const QString& identifier) { selectedTabs.push_back(identifier); });
        console.clear();
    }

    // The main window, holding the tabs from now on; its exit ends nothing but counts.
    MainWindowController& mainWindow()
    {
        if (!window) {
            ShellServices services{.people = people, .state = state, .passwords = passwords};
            services.ports = [] { return QList<SerialPortEntry>(); };
            services.terminate = [this] { ++terminations; };
            window = std::make_unique<MainWindowController>(ownedTabs.release(), services, nullptr);
        }
        return *window;
    }

    // The informative texts of the alerts shown so far.
    std::vector<QString> alertTexts() const
    {
        std::vector<QString> texts;
        for (const auto& alert : alerts.shown())
            texts.push_back(alert.informativeText);
        return texts;
    }

    // The screen shown for `mode` with the port at `path`.
    MeasureViewController& showScreen(MeasureMode mode, const std::string& path)
    {
        state.masureMode = mode;
        state.setInfo->serialPath = QString::fromStdString(path);
        screen->willAppear();
        return *screen;
    }

    // An APG recording on the measurement tab, run until its save failed and the operator
    // chose to save later (the failure's alert answered Cancel), its port released; no tab
    // switch recorded yet.
    MeasureViewController& recordUntilPending(sim::SensorSimulator& sensor)
    {
        alerts.answer(1);
        state.masureMode = MeasureMode::APGMode;
        state.setInfo->serialPath = QString::fromStdString(sensor.devicePath());
        tabs.selectTab(QLatin1String(tessarin::tabs::kMeasureTab));
        screen->clickMeasure();
        EXPECT_TRUE(waitUntil([&] { return screen->isSavePending() && !alerts.shown().empty(); }));
        EXPECT_TRUE(waitUntil([&] { return !screen->hasSerialPort(); }, 5s));
        selectedTabs.clear();
        return *screen;
    }

    // What the screen must have recorded from the stream the sensor sent: the packets after
    // the 5000 of the preview and the starting one.
    static std::vector<std::int32_t> expectedPulse(const std::vector<sim::SensorPacket>& sent, std::int64_t count)
    {
        std::vector<std::int32_t> samples;
        for (std::int64_t k = 5002; k < 5002 + count; ++k)
            samples.push_back(pulseSample(sent.at(std::size_t(k - 1)).rawPulse));
        return samples;
    }
    static std::vector<std::int32_t> expectedIntervals(const std::vector<sim::SensorPacket>& sent,
                                                       std::int64_t count)
    {
        std::vector<std::int32_t> intervals;
        for (std::int64_t k = 5002; k < 5002 + count; ++k)
            intervals.push_back(beatIntervalMs(sent.at(std::size_t(k - 1)).rawInterval));
        return intervals;
    }

    static sim::SensorOptions fastCounter()
    {
        sim::SensorOptions options;
        options.wave = sim::SensorOptions::Wave::Counter;
        options.packetsPerSecond = 0;
        return options;
    }

    static QString text(const char* key);

    QTemporaryDir folder;
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 10, 30))};
    DataContainerSingleton state;
    UserManager people;
    PPGResultManager files;
    RecordedSounds sounds;
    platform::AlertScript alerts;
    ConsoleCapture console;
    DeletePasswordStore passwords{folder.filePath(QStringLiteral("installation.conf"))};
    std::unique_ptr<MainTabViewController> ownedTabs = std::make_unique<MainTabViewController>();
    MainTabViewController& tabs = *ownedTabs; // the window's, once there is one
    MeasureViewController* screen = nullptr; // the tab controller's
    std::vector<QString> selectedTabs;
    int terminations = 0;
    std::unique_ptr<MainWindowController> window; // last: it goes first, with the screens
};

} // namespace tessarin::measuretest
