#pragma once
// The store worker (worker/StoreWorker.cpp) in a second process, started and at work: a suite
// that uses it is named in tessarin_use_store_worker, which defines TESSARIN_STORE_WORKER.
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>

namespace tessarin::testing {

// Starts the worker with `arguments` and waits until its first line says `ready`. Call it
// through ASSERT_NO_FATAL_FAILURE.
inline void startStoreWorker(QProcess& worker, const QStringList& arguments, const QByteArray& ready)
{
    worker.start(QStringLiteral(TESSARIN_STORE_WORKER), arguments);
    ASSERT_TRUE(worker.waitForStarted()) << worker.errorString().toStdString();
    ASSERT_TRUE(worker.waitForReadyRead(60000)) << "the worker never said " << ready.toStdString();
    ASSERT_EQ(worker.readLine(), ready);
}

// The people database held by the worker (hold-database) with an exclusive lock, until
// `release()` or the end of the holder. The worker lets go by itself after `limit` too: an
// operation that waited for good would end then and fail its test instead of hanging it.
class HeldPeopleDatabase {
public:
    static constexpr std::chrono::seconds kLimit{60};
    static constexpr int kEndMilliseconds = 10000;

    HeldPeopleDatabase() = default;
    ~HeldPeopleDatabase() { release(); }
    HeldPeopleDatabase(const HeldPeopleDatabase&) = delete;
    HeldPeopleDatabase& operator=(const HeldPeopleDatabase&) = delete;

    // Returns once the worker holds the database. Call it through ASSERT_NO_FATAL_FAILURE.
    void hold(std::chrono::seconds limit = kLimit)
    {
        startStoreWorker(m_worker, {QStringLiteral("hold-database"), QString::number(limit.count())}, "holding\n");
    }

    // Ends the worker, and with it the lock, waiting a bounded time for it to go.
    void release()
    {
        if (m_worker.state() == QProcess::NotRunning)
            return;
        m_worker.kill();
        EXPECT_TRUE(m_worker.waitForFinished(kEndMilliseconds)) << "the worker holding the database did not end";
    }

private:
    QProcess m_worker;
};

} // namespace tessarin::testing
