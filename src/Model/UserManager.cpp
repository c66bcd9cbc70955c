#include "UserManager.h"

#include "Console.h"
#include "DataFolder.h"
#include "Localize.h"
#include "Sql/SqlTableLayout.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace tessarin {
namespace {

using namespace tessarin::sql;

constexpr SqlTable kUserTable("USERINFO");
constexpr SqlColumn kNo("NO");
constexpr SqlColumn kId("ID");
constexpr SqlColumn kName("Name");
constexpr SqlColumn kGender("Gender");
constexpr SqlColumn kBirthYear("Birth_Year");
constexpr SqlColumn kBirthMonth("Birth_Month");
constexpr SqlColumn kBirthDay("Birth_Day");
constexpr SqlColumn kSaveTime("SaveTime");

constexpr char kSaveTimeFormat[] = "yyyy-MM-ddTHH:mm:ss";

std::int64_t genderValue(GanderType gender)
{
    return rawValue(gender);
}

SqlAssignments personColumns(const UserInfo& user)
{
    return {{kId, user.strID},
            {kName, user.strName},
            {kGender, genderValue(user.genderType)},
            {kBirthYear, user.yearBirth},
            {kBirthMonth, user.monthBirth},
            {kBirthDay, user.dayBirth}};
}

SqlQuery selectPeople(const std::vector<SqlCondition>& where)
{
    return selectQuery(kUserTable, {kNo, kId, kName, kGender, kBirthYear, kBirthMonth, kBirthDay, kSaveTime}, where,
                       kNo);
}

// A chart ID is matched as typed. A name is matched in the form every screen draws it in, so
// that one stored with separate accent marks, or as conjoining jamo, is found by the start the
// operator types and sees.
enum class PrefixForm { AsTyped, Composed };

void addPrefixMatch(std::vector<SqlCondition>& where, SqlColumn column, const std::optional<QString>& text,
                    PrefixForm form = PrefixForm::AsTyped)
{
    if (!text || text->isEmpty())
        return;
    const QString pattern = *text + QLatin1Char('%');
    where.push_back(form == PrefixForm::Composed ? composedLike(column, pattern) : like(column, pattern));
}

// The table as the program makes it, and as a table found in the file must be to be used.
// "INTEGER PRIMARY KEY" exactly: only that spelling makes "NO" the row number.
constexpr SqlColumnDefinition kUserColumns[] = {{kNo, "INTEGER", "PRIMARY KEY AUTOINCREMENT NOT NULL"},
                                                {kId, "TEXT", "NOT NULL"},
                                                {kName, "TEXT", "NOT NULL"},
                                                {kGender, "INTEGER", "NOT NULL"},
                                                {kBirthYear, "INTEGER", "NOT NULL"},
                                                {kBirthMonth, "INTEGER", "NOT NULL"},
                                                {kBirthDay, "INTEGER", "NOT NULL"},
                                                {kSaveTime, "TEXT"}};

} // namespace

UserManager::UserManager(const QString& path)
    : m_path(path),
      m_database(path)
{
    if (!m_database.isOpen())
        consoleLine(m_database.errorMessage().toStdString());
}

PeopleFileFinding UserManager::lookAtFile(const QString& path)
{
    // The name itself: a link that leads nowhere is something, not a missing file.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? PeopleFileFinding::NoFile : PeopleFileFinding::Unreadable;
    SqlDatabase database(path, SqlDatabase::Access::LookOnly);
    if (!database.isOpen())
        return PeopleFileFinding::Unreadable;
    switch (checkTableLayout(database, kUserTable, kUserColumns).outcome) {
    case TableLayoutCheck::Outcome::Missing:
        return PeopleFileFinding::NoPeople;
    case TableLayoutCheck::Outcome::Fits:
    case TableLayoutCheck::Outcome::DoesNotFit:
        return PeopleFileFinding::PeopleTable;
    case TableLayoutCheck::Outcome::Unreadable:
        break;
    }
    return PeopleFileFinding::Unreadable;
}

UserManager& UserManager::shared()
{
    static UserManager manager(databasePath());
    return manager;
}

QString UserManager::saveTimeText(const QDateTime& time)
{
    return time.toUTC().toString(QLatin1String(kSaveTimeFormat));
}

std::optional<QDateTime> UserManager::saveTimeFromText(const QString& text)
{
    // Built in UTC from its two parts (kSaveTimeFormat): read as a local time first, a UTC
    // reading that falls into the local spring gap would be no time at all.
    constexpr char kSaveDayFormat[] = "yyyy-MM-dd";
    constexpr char kSaveClockFormat[] = "HH:mm:ss";
    const qsizetype separator = text.indexOf(QLatin1Char('T'));
    if (separator < 0)
        return std::nullopt;
    const QDate day = QDate::fromString(text.left(separator), QLatin1String(kSaveDayFormat));
    const QTime time = QTime::fromString(text.mid(separator + 1), QLatin1String(kSaveClockFormat));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC).toLocalTime();
}

void UserManager::printError()
{
    m_failure = m_database.errorMessage();
    m_failureIsDamage = m_database.lastFailureWasDamage();
    consoleLine(m_failure.toStdString());
}

void UserManager::createTable()
{
    if (!isOpen())
        return;
    m_tableWanted = true;
    m_tableState = TableState::Unchecked;
    // A database another program holds has just been waited for the whole busy timeout: a
    // check now would wait as long again before the window shows. The table is checked, and
    // made if it is missing, when it is next used; so is one that measurements kept out.
    const TableMaking made = makeTable();
    if (made == TableMaking::Busy || made == TableMaking::KeptOut)
        return;
    // The table found is checked now, at start-up; a file that could not be read has had
    // its error printed above, and is checked again when it is next used.
    checkTable(CheckMoment::StartUp);
}

UserManager::TableMaking UserManager::makeTable()
{
    // In one transaction with a look at the data folder, which is listed only when the table
    // is really missing: a later start's "already exists" fails before it.
    const SqlQuery rollBack{"ROLLBACK", {}};
    const auto failed = [&] {
        printError();
        const TableMaking outcome = m_database.lastFailureWasBusy() ? TableMaking::Busy : TableMaking::Failed;
        m_database.execute(rollBack);
        return outcome;
    };
    if (!m_database.execute({"BEGIN", {}}) || !m_database.execute(createTableQuery(kUserTable, kUserColumns)))
        return failed();
    // A folder that cannot be listed keeps the insert from numbering anyone (insertUser).
    const std::optional<StoredMeasurements> stored = findStoredMeasurements(dataFolderLocation());
    if (stored && stored->files > 0) {
        m_database.execute(rollBack);
        m_tableKeptOut = stored;
        const QString file = QDir::toNativeSeparators(m_path);
        const QString folder = QDir::toNativeSeparators(dataFolderLocation());
        const auto people = std::int64_t(stored->personNumbers.size());
        m_failure = localizedFormat(QLatin1String(kPeopleTableNotMadeBesideMeasurementsKey),
                                    {file, folder, stored->files, people});
        m_failureIsDamage = false;
        std::fprintf(stderr, "tessarin: no people table was made in %s: the data folder %s holds measurement files\n",
                     qPrintable(file), qPrintable(folder));
        return TableMaking::KeptOut;
    }
    if (!m_database.execute({"COMMIT", {}}))
        return failed();
    m_tableKeptOut.reset();
    consoleLine("Created User Table!!");
    return TableMaking::Made;
}

void UserManager::checkTable(CheckMoment moment)
{
    // The file is looked at once: while another program holds it locked every look waits the
    // whole busy timeout, and a look for a missing table before the check would double it.
    TableLayoutCheck check = checkTableLayout(m_database, kUserTable, kUserColumns);
    if (moment == CheckMoment::FirstUse && m_tableWanted && check.outcome == TableLayoutCheck::Outcome::Missing) {
        // Another program that held the database locked at start-up kept the table from
        // being made then; without it every operation would fail until the program is
        // restarted. Made now, it is checked like one found (the lock is gone, no wait).
        if (makeTable() != TableMaking::Made)
            return;
        check = checkTableLayout(m_database, kUserTable, kUserColumns);
    }
    switch (check.outcome) {
    case TableLayoutCheck::Outcome::Fits:
        m_tableState = TableState::Usable;
        return;
    case TableLayoutCheck::Outcome::DoesNotFit:
        // A table of another layout stays as it is, and stays unused while this store lives.
        m_tableState = TableState::Unusable;
        m_tableProblem = check.problem;
        consoleLine(check.problem.toStdString());
        return;
    case TableLayoutCheck::Outcome::Missing:
    case TableLayoutCheck::Outcome::Unreadable:
        // At start-up the database's error has been printed by the table's making.
        m_failure = check.problem;
        m_failureIsDamage = m_database.lastFailureWasDamage();
        if (moment == CheckMoment::FirstUse)
            consoleLine(check.problem.toStdString());
        return;
    }
}

bool UserManager::beginOperation()
{
    m_failure.clear();
    m_failureIsDamage = false;
    if (!isOpen()) {
        m_failure = m_database.errorMessage();
        return false;
    }
    if (m_tableState == TableState::Unchecked)
        checkTable(CheckMoment::FirstUse);
    if (m_tableState == TableState::Unusable)
        m_failure = m_tableProblem;
    return m_tableState == TableState::Usable;
}

std::optional<bool> UserManager::countsHandedOutNumbers()
{
    SqlStatement statement = m_database.run(tableColumnsQuery(kSequenceTable));
    const SqlStatement::Step step = statement.isValid() ? statement.step() : SqlStatement::Step::Error;
    if (step == SqlStatement::Step::Error) {
        printError();
        return std::nullopt;
    }
    return step == SqlStatement::Step::Row;
}

std::int64_t UserManager::insertUser(const UserInfo& user)
{
    m_lastNumberFile.clear();
    if (user.genderType == GanderType::All || !beginOperation())
        return -1;
    QString unlisted;
    const std::optional<StoredMeasurements> stored = findStoredMeasurements(dataFolderLocation(), &unlisted);
    if (!stored) {
        m_failure = unlisted;
        consoleLine(unlisted.toStdString());
        return -1;
    }
    // No retry helps: the number above it does not exist, and that file must go first.
    if (!stored->lastNumberFile.isEmpty()) {
        m_lastNumberFile = QDir::toNativeSeparators(dataFolderLocation() + QLatin1Char('/') + stored->lastNumberFile);
        m_failure = m_lastNumberFile + QStringLiteral(" carries a person number that no other can follow");
        std::fprintf(stderr, "tessarin: nobody can be registered: %s\n", qPrintable(m_failure));
        return -1;
    }
    // Above the numbers of the files; with no file the database's own rule alone.
    const std::int64_t taken = stored->highestPersonNumber;
    SqlQuery query = insertQuery(kUserTable, personColumns(user));
    if (taken > 0) {
        const std::optional<bool> counted = countsHandedOutNumbers();
        if (!counted)
            return -1;
        query = insertAboveQuery(kUserTable, kNo, taken, *counted, personColumns(user));
    }
    if (!m_database.execute(query)) {
        printError();
        return -1;
    }
    const std::int64_t number = m_database.lastInsertRowId();
    if (number < 1) {
        consoleLine("Insert error");
        return -1;
    }
    consoleLine("Inserted UserInfo!!");
    return number;
}

UserListAnswer UserManager::readUsers(const SqlQuery& query, SaveTimeReading saveTime,
                                     std::optional<GanderType> unknownGender)
{
    if (!beginOperation())
        return std::nullopt;
    UserList users;
    SqlStatement statement = m_database.run(query);
    SqlStatement::Step step = statement.isValid() ? statement.step() : SqlStatement::Step::Error;
    for (; step == SqlStatement::Step::Row; step = statement.step()) {
        auto user = std::make_shared<UserInfo>();
        user->userNO = statement.integer(0);
        user->strID = statement.text(1);
        user->strName = statement.text(2);
        user->genderType = fromRawValue<GanderType>(statement.integer(3)).value_or(unknownGender.value_or(GanderType::Male));
        user->yearBirth = statement.integer(4);
        user->monthBirth = statement.integer(5);
        user->dayBirth = statement.integer(6);
        if (saveTime == SaveTimeReading::Read && !statement.isNull(7))
            user->measureTime = saveTimeFromText(statement.text(7));
        users.push_back(std::move(user));
    }
    if (step == SqlStatement::Step::Error) {
        printError();
        return std::nullopt;
    }
    return users;
}

UserListAnswer UserManager::getAllUsers()
{
    return readUsers(selectPeople({}), SaveTimeReading::Skip);
}

UserListAnswer UserManager::searchUsers(const QString& id, const QString& name, GanderType gender, std::int64_t year,
                                        std::int64_t month, std::int64_t day)
{
    std::vector<SqlCondition> where;
    addPrefixMatch(where, kId, id);
    addPrefixMatch(where, kName, name, PrefixForm::Composed);
    if (gender != GanderType::All)
        where.push_back(equals(kGender, genderValue(gender)));
    if (year > 0)
        where.push_back(equals(kBirthYear, year));
    if (month > 0)
        where.push_back(equals(kBirthMonth, month));
    if (day > 0)
        where.push_back(equals(kBirthDay, day));
    return readUsers(selectPeople(where), SaveTimeReading::Read, gender);
}

UserListAnswer UserManager::searchUsersInRange(const UserRangeFilter& filter)
{
    // Only people who have been measured; a time in a form of its own still counts as one.
    std::vector<SqlCondition> where{isNotEmpty(kSaveTime)};
    addPrefixMatch(where, kId, filter.id);
    addPrefixMatch(where, kName, filter.name, PrefixForm::Composed);
    if (filter.gender && *filter.gender != GanderType::All)
        where.push_back(equals(kGender, genderValue(*filter.gender)));
    if (filter.fromYear && filter.toYear && *filter.fromYear > 0 && *filter.toYear > 0)
        where.push_back(between(kBirthYear, *filter.fromYear, *filter.toYear));
    if (filter.fromDate && filter.toDate)
        where.push_back(between(kSaveTime, saveTimeText(*filter.fromDate), saveTimeText(*filter.toDate)));
    return readUsers(selectPeople(where), SaveTimeReading::Read);
}

UserLookup UserManager::findUserByID(const QString& id)
{
    const UserListAnswer users = readUsers(selectPeople({equals(kId, id)}), SaveTimeReading::Read);
    if (!users)
        return {nullptr, true};
    return {users->empty() ? nullptr : users->front(), false};
}

bool UserManager::updateSaveTime(std::int64_t userNO, const QDateTime& time)
{
    if (!beginOperation())
        return false;
    if (!m_database.execute(updateQuery(kUserTable, {{kSaveTime, saveTimeText(time)}}, {equals(kNo, userNO)}))) {
        printError();
        return false;
    }
    consoleLine("Updated UserInfo!!");
    return m_database.changes() >= 1;
}

bool UserManager::updateUser(const UserInfo& user)
{
    if (user.genderType == GanderType::All || !beginOperation())
        return false;
    if (!m_database.execute(updateQuery(kUserTable, personColumns(user), {equals(kNo, user.userNO)}))) {
        printError();
        return false;
    }
    consoleLine("Updated UserInfo!!");
    return m_database.changes() >= 1;
}

bool UserManager::deleteUser(std::int64_t userNO)
{
    if (!beginOperation())
        return false;
    if (!m_database.execute(deleteQuery(kUserTable, {equals(kNo, userNO)})))
        printError();
    else if (m_database.changes() == 1)
        return true;
    consoleLine("deleted error!!");
    return false;
}

} // namespace tessarin
