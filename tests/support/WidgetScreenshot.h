#pragma once
// Saves what a widget shows as a PNG when TESSARIN_SCREENSHOT_DIR names a folder, so a
// developer can look at the widgets as the tests leave them. Does nothing otherwise.
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tessarin::testing {

inline void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TESSARIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace tessarin::testing
