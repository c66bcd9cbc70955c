#pragma once
// The people store: the table "USERINFO" of the database Documents/Tessarin/tessarin.db.
// Lists come ordered by person number. Nothing reaches the caller as an exception: each
// operation answers -1, no list, a failed look-up or false, and prints the database's error
// text or its fixed line on the console ("Created User Table!!", "Inserted UserInfo!!",
// "Insert error", "Updated UserInfo!!", "deleted error!!").
//
// A failed query is never an empty answer: the lists and the look-up say when the store
// could not answer (no connection, a database another copy holds locked for too long, a
// damaged file), so that a screen never shows "nobody" or takes a chart ID for free
// because of an error. A database locked by another connection is waited for first, once
// in each operation and once at start-up.
// `failureReason()` then says why, as the console was told ("file is not a database").
//
// A table "USERINFO" found in the file is checked at start-up against the table the store
// makes (SqlTableLayout.h): one that lacks a column the store reads or writes, or has one
// of another type, is never read as people nor written to; every operation fails with
// that cause, and the file stays as it is. Columns of its own beyond these are left alone.
//
// Person numbers are never given twice (AUTOINCREMENT), so files left behind by a deleted
// person can never attach to a new one; nor is a number given that a measurement file in the
// data folder carries (StoredMeasurements.h), whatever the database's count says: a copy of
// the file put back from before the last people were added counts lower than the numbers
// those people's measurements carry. Nor is the table ever made in a database while the data
// folder holds measurement files: a database without it there is one whose people were lost (a
// copy cut short), and a new, empty list would hide that from every later start, which refuses
// such a database with the steps that bring the people back. "SaveTime" holds UTC text
// "yyyy-MM-ddTHH:mm:ss", whose text order is time order.
#include "Sql/SqlDatabase.h"
#include "StoredMeasurements.h"
#include "UserInfo.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tessarin {

inline constexpr char kPeopleTableNotMadeBesideMeasurementsKey[] = "IDS_PEOPLE_TABLE_NOT_MADE_BESIDE_MEASUREMENTS";

using UserList = std::vector<std::shared_ptr<UserInfo>>;

// A list query's answer: the people found (empty when nobody matched), or nothing when the
// store could not answer.
using UserListAnswer = std::optional<UserList>;

// A look-up by chart ID.
struct UserLookup {
    std::shared_ptr<UserInfo> user;   // the person, or null
    bool failed = false;              // the store could not answer: null then proves nothing
};

// The export's selection; an absent field sets no condition.
struct UserRangeFilter {
    std::optional<QString> id = std::nullopt;
    std::optional<QString> name = std::nullopt;
    std::optional<GanderType> gender = std::nullopt;
    std::optional<std::int64_t> fromYear = std::nullopt;
    std::optional<std::int64_t> toYear = std::nullopt;
    std::optional<QDateTime> fromDate = std::nullopt;
    std::optional<QDateTime> toDate = std::nullopt;
};

// What a look at a people database file finds.
enum class PeopleFileFinding {
    NoFile,       // nothing at the path
    NoPeople,     // a database without the table "USERINFO": an empty file (zero bytes) too
    PeopleTable,  // the table, whatever its layout (the store's check at start-up judges it)
    Unreadable,   // not known: held by another program, damaged, or no database at all
};

class UserManager {
public:
    // Opens (or makes) the database at `path`; prints the reason when it cannot.
    explicit UserManager(const QString& path);

    // Looks at the file at `path` before any store opens it: nothing is made, written or
    // printed, and a database another program holds is not waited for (Unreadable).
    static PeopleFileFinding lookAtFile(const QString& path);

    // Over databasePath(); made on first use, kept until the application ends.
    static UserManager& shared();

    bool isOpen() const { return m_database.isOpen(); }

    // Why the last operation that failed could not be done: the database's error, the
    // table's unfit column, or why the file could not be opened. Empty when the operation
    // merely found nothing to change.
    const QString& failureReason() const { return m_failure; }
    // Whether that failure came from a database file that is damaged, or is no database at
    // all: no retry helps, the file must be replaced or moved away. The file is never written
    // then: sqlite3 refuses every statement on it.
    bool failureIsDamagedFile() const { return m_failureIsDamage; }
    // The measurement file (its path) that refused the last insertUser: its name carries a person
    // number that no other can follow, so nobody can be numbered above it until it is moved out of
    // the data folder. Empty when the last insert was not refused for that.
    const QString& lastNumberFile() const { return m_lastNumberFile; }
    // The measurement files that kept the last attempt to make the table from making it; the
    // failure's reason then says so, with the file, the folder and what to do, in the
    // program's language. Nothing once the table is there.
    const std::optional<StoredMeasurements>& measurementsKeepingTheTableOut() const { return m_tableKeptOut; }

    // Makes the table; on a later start prints the database's "already exists" error. Then
    // checks the table found, and prints what keeps it from being used. A database another
    // program holds locked is waited for once: the table is then checked, and made if it is
    // missing, at the next operation. Beside measurement files the table is not made, here or
    // at that operation (measurementsKeepingTheTableOut()), and the file stays as it was.
    void createTable();
    // The new person number, or -1 (also for gender All, which is never stored). The number is
    // above every one the names in the data folder carry (StoredMeasurements.h); a data folder
    // that cannot be listed, which could hide such a number, fails the insert with its reason,
    // and so does a file that carries a number no other can follow (lastNumberFile()).
    std::int64_t insertUser(const UserInfo& user);
    // Everyone; measureTime is not read here.
    UserListAnswer getAllUsers();
    // Prefix matches on ID and name (LIKE: "%" and "_" typed by the operator are
    // wildcards, ASCII case is ignored), gender unless All, and each birth field above 0.
    // The name and its start are compared composed (TextComposition.h), whichever form each
    // was typed in; the stored name stays as typed. The range search matches a name alike.
    UserListAnswer searchUsers(const QString& id, const QString& name, GanderType gender, std::int64_t year,
                               std::int64_t month, std::int64_t day);
    // Only people whose "SaveTime" is set (not NULL, not empty); one that holds another
    // text form than the store's own stays in the answer with no measureTime.
    UserListAnswer searchUsersInRange(const UserRangeFilter& filter);
    // The first person whose ID is exactly `id` (case and all).
    UserLookup findUserByID(const QString& id);
    // False also when no person has that number.
    bool updateSaveTime(std::int64_t userNO, const QDateTime& time);
    bool updateUser(const UserInfo& user);
    // True when exactly one person was deleted; prints "deleted error!!" otherwise.
    bool deleteUser(std::int64_t userNO);

    static QString saveTimeText(const QDateTime& time);
    static std::optional<QDateTime> saveTimeFromText(const QString& text);

private:
    enum class SaveTimeReading { Skip, Read };
    UserListAnswer readUsers(const sql::SqlQuery& query, SaveTimeReading saveTime,
                             std::optional<GanderType> unknownGender = std::nullopt);
    void printError();
    // Whether the store may go on: open, with a table that fits. Clears the last failure.
    bool beginOperation();
    // At start-up only a table of another layout is reported (the table's making has printed
    // the database's error); at the first use after that, a table that createTable() could
    // not make is made, and every reason for failing is printed.
    enum class CheckMoment { StartUp, FirstUse };
    void checkTable(CheckMoment moment);
    enum class TableMaking { Made, Failed, Busy, KeptOut };
    TableMaking makeTable();
    // Whether the database counts the row numbers AUTOINCREMENT handed out ("sqlite_sequence");
    // nothing when it could not be read (the error printed).
    std::optional<bool> countsHandedOutNumbers();

    enum class TableState { Unchecked, Usable, Unusable };

    QString m_path;
    sql::SqlDatabase m_database;
    TableState m_tableState = TableState::Unchecked;
    bool m_tableWanted = false;
    QString m_tableProblem;
    QString m_failure;
    bool m_failureIsDamage = false;
    QString m_lastNumberFile;
    std::optional<StoredMeasurements> m_tableKeptOut;
};

} // namespace tessarin
