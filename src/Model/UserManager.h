#pragma once
// The people store: the table "USERINFO" of the database Documents/Tessarin/tessarin.db.
// Lists come ordered by person number. Nothing reaches the caller as an error: each
// operation answers -1, an empty list, nobody or false, and prints the database's error
// text or its fixed line on the console ("Created User Table!!", "Inserted UserInfo!!",
// "Insert error", "Updated UserInfo!!", "deleted error!!").
//
// Person numbers are never given twice (AUTOINCREMENT), so files left behind by a deleted
// person can never attach to a new one. "SaveTime" holds UTC text "yyyy-MM-ddTHH:mm:ss",
// whose text order is time order.
#include "Sql/SqlDatabase.h"
#include "UserInfo.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tessarin {

using UserList = std::vector<std::shared_ptr<UserInfo>>;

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

class UserManager {
public:
    // Opens (or makes) the database at `path`; prints the reason when it cannot.
    explicit UserManager(const QString& path);

    // Over databasePath(); made on first use, kept until the application ends.
    static UserManager& shared();

    bool isOpen() const { return m_database.isOpen(); }

    // Makes the table; on a later start prints the database's "already exists" error.
    void createTable();
    // The new person number, or -1 (also for gender All, which is never stored).
    std::int64_t insertUser(const UserInfo& user);
    // Everyone; measureTime is not read here.
    UserList getAllUsers();
    // Prefix matches on ID and name (LIKE: "%" and "_" typed by the operator are
    // wildcards, ASCII case is ignored), gender unless All, and each birth field above 0.
    UserList searchUsers(const QString& id, const QString& name, GanderType gender, std::int64_t year,
                         std::int64_t month, std::int64_t day);
    // Only people with a measurement time.
    UserList searchUsersInRange(const UserRangeFilter& filter);
    // The first person whose ID is exactly `id` (case and all), or null.
    std::shared_ptr<UserInfo> findUserByID(const QString& id);
    // False also when no person has that number.
    bool updateSaveTime(std::int64_t userNO, const QDateTime& time);
    bool updateUser(const UserInfo& user);
    // True when exactly one person was deleted; prints "deleted error!!" otherwise.
    bool deleteUser(std::int64_t userNO);

    static QString saveTimeText(const QDateTime& time);
    static std::optional<QDateTime> saveTimeFromText(const QString& text);

private:
    enum class SaveTimeReading { Skip, Read };
    UserList readUsers(const sql::SqlQuery& query, SaveTimeReading saveTime,
                       std::optional<GanderType> unknownGender = std::nullopt);
    void printError();

    sql::SqlDatabase m_database;
};

} // namespace tessarin
