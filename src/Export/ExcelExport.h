#pragma once
// The Excel backup itself: every stored measurement of the chosen people, analysed anew and
// written as one worksheet row, under the header row.
//
// The workbook is assembled in a private temporary folder and then put in place with the
// atomic writer, so a failed export leaves an earlier file of that name as it was and never
// leaves a half-written one behind.
#include "ExcelRow.h"
#include "PPGResultInfo.h"
#include "UserManager.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace tessarin {
class PPGResultManager;
}

namespace tessarin::excel {

// Where the measurements come from.
class ExportMeasurements {
public:
    virtual ~ExportMeasurements() = default;
    // The person's pulse files, newest first.
    virtual PPGResultList loadResultList(const UserInfo& person) = 0;
    // A fresh analysis; nothing when the samples cannot be read.
    virtual std::optional<PPGResult> analyzeMeasurement(const UserInfo& person, const PPGResultInfo& measurement) = 0;
};

// The measurement files of the data folder.
class StoredMeasurements final : public ExportMeasurements {
public:
    explicit StoredMeasurements(PPGResultManager& files) : files_(files) {}
    PPGResultList loadResultList(const UserInfo& person) override;
    std::optional<PPGResult> analyzeMeasurement(const UserInfo& person, const PPGResultInfo& measurement) override;

private:
    PPGResultManager& files_;
};

struct ExportOutcome {
    std::optional<QString> error;   // why the file was not written; nothing when it was
    std::int64_t measurementRows = 0;
};

// "ExeclBackup_" and the time as "yyyyMMdd_HHmm".
QString defaultBackupName(const QDateTime& now);

// Writes the workbook at `path`: people in the order given, each one's measurements newest
// first. The analysis result lives only while its row is written.
ExportOutcome writeExcelBackup(const QString& path, const UserList& people, ExportMeasurements& measurements,
                               LanguageType language);

} // namespace tessarin::excel
