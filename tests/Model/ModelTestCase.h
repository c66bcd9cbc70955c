#pragma once
// Base of the model tests: every test starts from an empty Documents folder, no stored
// language choice, the compiled-in string tables, an English-speaking user and the
// system clock, whatever the test before it did.
#include "Clock.h"
#include "QtFixtureDefaults.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace tessarin::testing {

class ModelTestCase : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static QString documents() { return QDir::homePath() + QStringLiteral("/Documents"); }
    static QString product() { return documents() + QStringLiteral("/Tessarin"); }

    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static void reset()
    {
        QDir(documents()).removeRecursively();
        resetDefaultsAndLanguage();
        Clock::useSystemTime();
    }
};

} // namespace tessarin::testing
