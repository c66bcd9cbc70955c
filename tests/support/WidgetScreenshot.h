#pragma once
// Keeps what a test shows for a developer to look at, when TESSARIN_SCREENSHOT_DIR names a
// folder: a widget as a PNG, or a file the test wrote (a printed page, a workbook). Does
// nothing else otherwise, so the tests run the same with or without it.
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace tessarin::testing {

// The folder named by TESSARIN_SCREENSHOT_DIR, made when missing; empty when none is named.
inline QString lookingFolder()
{
    const QString folder = qEnvironmentVariable("TESSARIN_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// The widget is grabbed in every run, so a widget that cannot be drawn fails the test.
inline void saveScreenshot(QWidget& widget, const QString& name)
{
    const QPixmap picture = widget.grab();
    EXPECT_EQ(picture.size(), widget.size());
    if (const QString folder = lookingFolder(); !folder.isEmpty()) {
        EXPECT_TRUE(picture.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
}

// A copy of `path` under `name`, replacing an earlier one.
inline void keepFileForLooking(const QString& path, const QString& name)
{
    if (const QString folder = lookingFolder(); !folder.isEmpty()) {
        QFile::remove(QDir(folder).filePath(name));
        QFile::copy(path, QDir(folder).filePath(name));
    }
}

} // namespace tessarin::testing
