/*
 * Builds the Excel backup. StoredMeasurements adapts the data folder's measurement files to
 * ExportMeasurements. writeExcelBackup writes the header row and one row per measurement into a
 * workbook inside a temporary folder, closes it, reads its bytes back and hands them to the atomic
 * writer at the chosen path. Each step that fails puts its error text in the outcome and stops the
 * export.
 */
#include "ExcelExport.h"

#include "AtomicFile.h"
#include "PPGResultManager.h"
#include "XlsxWorkbook.h"

#include <QFile>
#include <QTemporaryDir>

namespace tessarin::excel {

PPGResultList StoredMeasurements::loadResultList(const UserInfo& person)
{
    return files_.loadResultList(person, QStringLiteral("ptg"));
}

std::optional<PPGResult> StoredMeasurements::analyzeMeasurement(const UserInfo& person,
                                                                const PPGResultInfo& measurement)
{
    return files_.analyzeMeasurement(person, measurement.filename, measurement.measureMode);
}

QString defaultBackupName(const QDateTime& now)
{
    return QStringLiteral("ExeclBackup_") + now.toString(QStringLiteral("yyyyMMdd_HHmm"));
}

namespace {

// Returns the reason reading failed, or nothing when `bytes` holds the whole file.
std::optional<QString> readAll(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    bytes = file.readAll();
    // A read can fail after a successful open; readAll's bytes are then not trusted.
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return std::nullopt;
}

} // namespace

ExportOutcome writeExcelBackup(const QString& path, const UserList& people, ExportMeasurements& measurements,
                               LanguageType language)
{
    ExportOutcome outcome;
    // The folder and the assembled file in it are removed when `assembly` goes out of scope, on
    // every return.
    QTemporaryDir assembly;
    if (!assembly.isValid()) {
        outcome.error = assembly.errorString();
        return outcome;
    }
    const QString assembled = assembly.filePath(QStringLiteral("backup.xlsx"));
    XlsxWorkbook workbook(assembled);
    if (!workbook.isOpen()) {
        // A workbook that did not open reports its reason through close().
        outcome.error = workbook.close();
        return outcome;
    }
    workbook.writeRow(0, headerRow());
    const ExcelTexts texts = ExcelTexts::lookUp();
    std::int64_t row = 1;
    for (const auto& person : people) {
        if (!person)
            continue;
        for (const auto& measurement : measurements.loadResultList(*person)) {
            const std::optional<PPGResult> result = measurements.analyzeMeasurement(*person, *measurement);
            // The result lives only while its row is built; a null pointer tells measurementRow
            // the samples could not be read.
            workbook.writeRow(row++, measurementRow(*person, *measurement, result ? &*result : nullptr, texts, language));
        }
    }
    // Rows start at 1 under the header, so for 3 measurements `row` ends at 4 and the count is 3.
    outcome.measurementRows = row - 1;
    // A workbook that did not close cleanly is not read back or copied into place.
    if ((outcome.error = workbook.close()))
        return outcome;
    QByteArray bytes;
    if ((outcome.error = readAll(assembled, bytes)))
        return outcome;
    QString error;
    // The workbook goes where the operator chose, out of the data folder: the place's usual mode.
    if (!writeFileAtomically(path, bytes, &error, FileAccess::Usual))
        outcome.error = error;
    return outcome;
}

} // namespace tessarin::excel
