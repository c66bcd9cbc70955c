#pragma once
// Whether this account can keep its data in Documents/Tessarin. Asked once at start-up, before
// anything is made or written there: a folder that another account has taken (a run as root
// with the operator's HOME leaves it root's, 0700) would otherwise let the program start with
// nothing it could store, and the operator would learn it only from the first failed save.
#include "RefusalCause.h"

#include <QString>

#include <optional>

namespace tessarin {

struct DataFolderProblem {
    QString path;       // the folder, or what stands where it belongs
    QString owner;      // the account that owns it
    QString reason;     // the system's words ("Permission denied")
    bool notAFolder = false;
    RefusalCause cause = RefusalCause::Other;   // of a folder this account cannot use
};

// The first problem found: a folder of the product that is there but that this account cannot
// read, write and enter, or that is marked immutable or append-only; something other than a
// folder in its place; or, while the product folder is missing, the nearest folder above it
// that is there and in which this account cannot make it. Nothing when the stores can make and
// write everything they need.
std::optional<DataFolderProblem> dataFolderProblem();

} // namespace tessarin
