#pragma once
// What the data folder holds of the measurements, as their files' names tell it: the sample
// files of the name form in PPGResultInfo.h ("a22500b7c20240305d0910e2f.ptg", and its "….int")
// and the person numbers they carry.
//
// A number that a file carries is taken, whether the people database still knows that person
// or not: the result screens list a person's measurements by the number in their names, so a
// new person given that number would be shown the earlier person's recordings as their own.
// The people store therefore never hands it out, and the start refuses a people database
// that is missing or holds no people beside such files.
//
// Only regular files count, as only those are listed: a link, a folder, a note ("….ini"),
// or a leftover of an interrupted save (AtomicFile.h) carries no measurement.
#include <QString>

#include <cstdint>
#include <optional>
#include <set>

namespace tessarin {

struct StoredMeasurements {
    std::int64_t files = 0;                  // pulse and interval files alike
    std::set<std::int64_t> personNumbers;    // each at least 1

    // 0 when no file carries a number.
    std::int64_t highestPersonNumber() const { return personNumbers.empty() ? 0 : *personNumbers.rbegin(); }
};

// The person number a sample file of the name form carries; nothing for any other name, and for
// a number below 1 or beyond 64 bits, which no person can have.
std::optional<std::int64_t> measurementPersonNumber(const QString& fileName);

// True for an interval file's name exactly as a save gives it (PPGResultInfo::sampleFileName):
// of the name form, with no number written with a leading zero.
bool isIntervalFileNameAsSaved(const QString& fileName);

// Looks only: nothing is made, opened or changed, and nothing is printed. A folder that does not
// exist holds none. Nothing when the folder cannot be listed; `reason` (when given) then says
// why, with the folder's path, so that a caller never takes an unreadable folder for an empty one.
std::optional<StoredMeasurements> findStoredMeasurements(const QString& folder, QString* reason = nullptr);

} // namespace tessarin
