#pragma once
// What the data folder holds of the measurements, as their files' names tell it: the person
// numbers the names carry, read in the one way that the listing, the deletion, the save and the
// numbering of new people share.
//
// A number that a file carries is taken, whether the people database still knows that person
// or not: the result screens list a person's measurements by the number in their names, so a
// new person given that number would be shown the earlier person's recordings as their own.
// The people store therefore never hands it out, and the start refuses a people database
// that is missing or holds no people beside such files.
//
// The measurement files are those the listing would show for some person: regular files, not a
// leftover of an interrupted save (AtomicFile.h), whose names carry a person number and hold a
// measurement's extension, "ptg" or "int", anywhere; a link or a note ("….ini") is none. The
// numbers taken are those of every entry a person's deletion would take: any but a folder.
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

namespace tessarin {

// The person numbers a file's name carries: each person marker ("b7c",
// PPGResultInfo::personMarker) anywhere in the name and whatever else the name holds ("… (1).ptg",
// "copy of ….ptg", "….ptg~", "….ptg.bak", "…e1F.ptg"), in the order they stand. A marker's digits
// are ASCII with no leading zero, as the marker is written, and its number at least 1: no person
// has 0. Digits beyond 64 bits are given as nothing: no person can have such a number, and none
// is left above it to give.
using CarriedPersonNumbers = QVarLengthArray<std::optional<std::int64_t>, 2>;
CarriedPersonNumbers personNumbersInName(QStringView fileName);
// The same from the name's bytes as the folder lists them, a name that is not UTF-8 included.
CarriedPersonNumbers personNumbersInName(std::string_view fileName);

// Whether the name carries `number` (see above): what makes a file the person's.
bool nameCarriesPersonNumber(QStringView fileName, std::int64_t number);

struct StoredMeasurements {
    std::int64_t files = 0;                  // measurement files, pulse and interval files alike
    std::set<std::int64_t> personNumbers;    // those the measurement files carry, each at least 1
    // The highest number taken (any entry but a folder); 0 when none is.
    std::int64_t highestPersonNumber = 0;
    // The first by name of the entries but folders whose names carry a number that no other can
    // follow (the largest 64-bit number, or digits beyond 64 bits); empty when there is none. No
    // person can be numbered above it.
    QString lastNumberFile;
};

// True for an interval file's name exactly as a save gives it (PPGResultInfo::sampleFileName):
// of the name form, with no number written with a leading zero.
bool isIntervalFileNameAsSaved(const QString& fileName);

// Looks only: nothing is made, opened or changed, and nothing is printed. A folder that does not
// exist holds none. Nothing when the folder cannot be listed; `reason` (when given) then says
// why, with the folder's path, so that a caller never takes an unreadable folder for an empty one.
std::optional<StoredMeasurements> findStoredMeasurements(const QString& folder, QString* reason = nullptr);

} // namespace tessarin
