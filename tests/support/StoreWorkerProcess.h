#pragma once
// The store worker (worker/StoreWorker.cpp) in a second process, started and at work: a suite
// that uses it is named in tessarin_use_store_worker, which defines TESSARIN_STORE_WORKER.
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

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

} // namespace tessarin::testing
