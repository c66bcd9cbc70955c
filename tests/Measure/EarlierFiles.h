#pragma once
// The files a data folder holds before the tests' recording of person 1 at 09:10 on
// 2026-03-05: a whole measurement with its note, a pulse file alone (older data folders hold
// such), a whole measurement without a running index timed a minute after the recording (so
// that it lists before the recording, and its name sorts after the recording's), and a file
// of another person of the same minute. A test that stores or takes back the recording checks
// that every one of them stays as it was.
#include "DataFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>

namespace tessarin::measuretest {

struct EarlierFiles {
    std::map<QString, QByteArray> files{
        {QStringLiteral("a22500b1c20260304d0800e1f.ptg"), "earlier pulse"},
        {QStringLiteral("a22500b1c20260304d0800e1f.int"), "earlier intervals"},
        {QStringLiteral("a22500b1c20260304d0800e1f.ini"), "earlier note"},
        {QStringLiteral("a22500b1c20260304d0815e2f.ptg"), "a pulse file alone"},
        {QStringLiteral("a22500b1c20260305d0911e0f.ptg"), "no running index, a minute later"},
        {QStringLiteral("a22500b1c20260305d0911e0f.int"), "its intervals"},
        {QStringLiteral("a22500b2c20260305d0910e1f.ptg"), "another person, the same minute"},
    };

    // What the listing of person 1 shows of them, newest first.
    static QStringList listed()
    {
        return {QStringLiteral("a22500b1c20260305d0911e0f.ptg"), QStringLiteral("a22500b1c20260304d0815e2f.ptg"),
                QStringLiteral("a22500b1c20260304d0800e1f.ptg")};
    }

    // Call through ASSERT_NO_FATAL_FAILURE.
    void put() const
    {
        for (const auto& [name, bytes] : files) {
            QFile file(QDir(dataFolderPath()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name.toStdString();
        }
    }

    void expectAsTheyWere() const
    {
        for (const auto& [name, bytes] : files) {
            QFile file(QDir(dataFolderPath()).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == bytes) << name.toStdString();
        }
    }
};

} // namespace tessarin::measuretest
