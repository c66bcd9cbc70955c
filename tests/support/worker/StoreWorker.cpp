// A second process on the test's data folder, for the tests of two copies and of crashes.
// It runs the real stores in the home folder it inherits (HOME and XDG_* of the test):
//
//   tessarin_store_worker insert <count> [<pause ms>]
//                                          registers <count> people (pausing between two,
//                                          as an operator would), then prints
//                                          "inserted <stored> failed <failed>"
//   tessarin_store_worker save-loop        saves measurements and notes of person 7 until
//                                          it is killed; prints "saving" after the first
//   tessarin_store_worker recording <person>
//                                          holds the recording of WorkerRecording.h for the
//                                          person (a number of the people database), prints
//                                          "ready", and then does what each line of its
//                                          input says, as the measurement screen would:
//                                          "save" (or save again), answered "saved" or
//                                          "pending <reason>", and "discard", answered
//                                          "discarded" or "kept <reason>"; it ends with its
//                                          input
//   tessarin_store_worker hold-lock        claims the data folder and prints "held" (or
//                                          "refused"), then waits until it is killed
//   tessarin_store_worker claim-lock       claims the data folder once, prints the outcome
//                                          ("held", "in use", "refused" or "failed") and the
//                                          claim's milliseconds, and ends
//   tessarin_store_worker hold-database <seconds>
//                                          holds the people database with an exclusive lock
//                                          and prints "holding" (or "refused"), until it is
//                                          killed or the seconds have passed
//
// The stores' own console lines are silenced: stdout carries only the lines above.
#include "Console.h"
#include "DataFolder.h"
#include "InstanceLock.h"
#include "PPGResultManager.h"
#include "PendingRecording.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "worker/WorkerRecording.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace tessarin;

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int insertPeople(int count, int pauseMilliseconds)
{
    UserManager people(databasePath());
    int stored = 0;
    int failed = 0;
    for (int i = 1; i <= count; ++i) {
        UserInfo person;
        person.strID = QStringLiteral("W%1").arg(i);
        person.strName = QStringLiteral("Worker %1").arg(i);
        person.genderType = i % 2 ? GanderType::Male : GanderType::Female;
        person.yearBirth = 1980;
        person.monthBirth = 1 + i % 12;
        person.dayBirth = 1 + i % 28;
        (people.insertUser(person) > 0 ? stored : failed) += 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
    }
    std::printf("inserted %d failed %d\n", stored, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}

[[noreturn]] void saveForever()
{
    UserInfo person;
    person.userNO = 7;
    person.genderType = GanderType::Female;
    std::vector<std::int32_t> samples(150000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int32_t(i % 4096);
    const QString note(200000, QLatin1Char('n'));
    const QDateTime time(QDate(2024, 3, 5), QTime(9, 10));
    bool first = true;
    for (;;) {
        PPGResultManager& files = PPGResultManager::shared();
        if (!files.saveRecording(person, {samples, samples, std::int64_t(samples.size()), time}).isWhole())
            std::exit(2);
        const PPGResultList saved = files.loadResultList(person, "ptg");
        if (saved.empty() || !saved.front()->saveComment(note))
            std::exit(2);
        // Only the newest measurement stays, so that the folder does not grow without end.
        for (std::size_t i = 1; i < saved.size(); ++i) {
            QFile::remove(dataFolderPath() + '/' + saved[i]->filename);
            QFile::remove(dataFolderPath() + '/' + saved[i]->fileNameWithExtension("int"));
            QFile::remove(dataFolderPath() + '/' + saved[i]->noteFileName());
        }
        if (first)
            say("saving");
        first = false;
    }
}

// Nothing is printed until a step is over: a test that kills the worker in the middle of one
// reads only the answers to the steps that ended.
int holdRecording(std::int64_t personNumber)
{
    UserManager people(databasePath());
    UserInfo person;
    person.userNO = personNumber;
    const std::vector<std::int32_t> pulse = testing::workerPulse();
    const std::vector<std::int32_t> intervals = testing::workerIntervals();
    PendingRecording recording(person, {pulse, intervals, testing::kWorkerRecordingCount, testing::workerRecordingTime()},
                               PPGResultManager::shared(), people);
    say("ready");
    for (std::string command; std::getline(std::cin, command);) {
        QString reason;
        if (command == "save")
            say(recording.save(reason) ? "saved" : qPrintable(QStringLiteral("pending ") + reason));
        else if (command == "discard")
            say(recording.discard(reason) ? "discarded" : qPrintable(QStringLiteral("kept ") + reason));
        else
            return 2;
    }
    return 0;
}

[[noreturn]] void holdLock()
{
    static InstanceLock lock(instanceLockPath());
    say(lock.acquire() == InstanceLock::Outcome::Held ? "held" : "refused");
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

int claimLockOnce()
{
    InstanceLock lock(instanceLockPath());
    QElapsedTimer timer;
    timer.start();
    const InstanceLock::Outcome outcome = lock.acquire();
    const qint64 elapsed = timer.elapsed();
    constexpr const char* kOutcomes[] = {"held", "in use", "refused", "failed"};
    std::printf("%s %lld\n", kOutcomes[static_cast<int>(outcome)], static_cast<long long>(elapsed));
    std::fflush(stdout);
    return 0;
}

// As another program writing for a long time: nobody else reads or writes the database
// meanwhile. The lock ends by itself after `seconds`, so that an operation that waited for
// good ends with it and fails its test instead of hanging it.
[[noreturn]] void holdDatabase(int seconds)
{
    sqlite3* holder = nullptr;
    const bool held = sqlite3_open_v2(QFile::encodeName(databasePath()).constData(), &holder, SQLITE_OPEN_READWRITE,
                                      nullptr) == SQLITE_OK
                      && sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    say(held ? "holding" : "refused");
    if (held)
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    sqlite3_close(holder);
    std::exit(held ? 0 : 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    setConsoleSink({});
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "insert" && argc > 2)
        return insertPeople(std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 0);
    if (mode == "save-loop")
        saveForever();
    if (mode == "recording" && argc > 2)
        return holdRecording(std::atoll(argv[2]));
    if (mode == "hold-lock")
        holdLock();
    if (mode == "claim-lock")
        return claimLockOnce();
    if (mode == "hold-database" && argc > 2)
        holdDatabase(std::atoi(argv[2]));
    std::fprintf(stderr,
                 "usage: %s insert <count> [<pause ms>] | save-loop | recording <person> | hold-lock | claim-lock | "
                 "hold-database <seconds>\n",
                 argv[0]);
    return 2;
}
