#pragma once
// A PDF's text as pdftotext gives it to a reader, who copies or searches it: in reading order,
// pages parted by form feeds, a word broken at a line-end hyphen joined again without it.
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace tessarin::testing {

inline QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace tessarin::testing
