/*
 * Tests the SQL layer. Query builders turn table and column names into double-quoted identifiers
 * and every value into a "?" placeholder with a bound value. SqlDatabase opens one SQLite file,
 * prepares, runs and executes single statements, and keeps the last error message. Each fixture
 * test gets a fresh database in a temporary folder, with table T holding an INTEGER column A and a
 * TEXT column B. Further tests cover the composed() SQL function on the connections it opens and
 * the mapping of declared column types to SQLite affinities.
 */
#include "Sql/SqlDatabase.h"
#include "Sql/SqlTableLayout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::sql {
namespace {

constexpr SqlTable kTable("T");
constexpr SqlColumn kA("A");
constexpr SqlColumn kB("B");

class SqlLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test when the database did not open or the table could not be
        // made.
        ASSERT_TRUE(m_database.isOpen());
        ASSERT_TRUE(m_database.execute(createTableQuery(kTable, {{kA, "INTEGER"}, {kB, "TEXT"}})));
    }
    // m_folder is declared first because members are constructed in declaration order and the
    // database path is built from the folder's path. It is also destroyed after the database.
    QTemporaryDir m_folder;
    SqlDatabase m_database{m_folder.path() + "/test.db"};
};

TEST_F(SqlLayerTest, StatementsAreBuiltFromNamesAndPlaceholdersOnly)
{
    const SqlQuery select = selectQuery(kTable, {kA, kB}, {equals(kA, std::int64_t(1)), like(kB, "x%"),
                                                         between(kA, std::int64_t(0), std::int64_t(9))}, kA);
    // Conditions are joined with AND in the order given. BETWEEN takes two placeholders, so three
    // conditions bind four values.
    EXPECT_EQ(select.text, R"(SELECT "A", "B" FROM "T" WHERE "A" = ? AND "B" LIKE ? AND "A" BETWEEN ? AND ? ORDER BY "A")");
    EXPECT_EQ(select.values.size(), 4u);
    EXPECT_EQ(insertQuery(kTable, {{kA, std::int64_t(1)}, {kB, QString("v")}}).text,
              R"(INSERT INTO "T" ("A", "B") VALUES (?, ?))");
    EXPECT_EQ(updateQuery(kTable, {{kB, QString("v")}}, {equals(kA, std::int64_t(1))}).text,
              R"(UPDATE "T" SET "B" = ? WHERE "A" = ?)");
    EXPECT_EQ(deleteQuery(kTable, {}).text, R"(DELETE FROM "T")");
    // The new A is one more than the largest of 7, the current max of A, and the table's
    // sqlite_sequence entry, so a number handed out before is not reused. The table name is bound
    // as a value rather than written into the text. With an empty table and no sequence row,
    // max(7, 0, 0) + 1 gives 8.
    const SqlQuery above = insertAboveQuery(kTable, kA, 7, true, {{kB, QString("v")}});
    EXPECT_EQ(above.text, R"(INSERT INTO "T" ("A", "B") VALUES (max(?, (SELECT coalesce(max("A"), 0) FROM "T"), )"
                          R"((SELECT coalesce(max("seq"), 0) FROM "sqlite_sequence" WHERE "name" = ?)) + 1, ?))");
    EXPECT_EQ(above.values, (std::vector<SqlValue>{std::int64_t(7), QString("T"), QString("v")}));
}

TEST_F(SqlLayerTest, EmptyTextIsStoredAsEmptyAndNullAsNull)
{
    // A null QString is stored as empty text, not NULL; only std::monostate gives NULL.
    ASSERT_TRUE(m_database.execute(insertQuery(kTable, {{kA, std::int64_t(1)}, {kB, QString()}})));
    ASSERT_TRUE(m_database.execute(insertQuery(kTable, {{kA, std::int64_t(2)}, {kB, std::monostate{}}})));
    SqlStatement rows = m_database.run(selectQuery(kTable, {kA, kB}, {}, kA));
    // Rows come back ordered by A, so the first row is the one with empty text.
    ASSERT_EQ(rows.step(), SqlStatement::Step::Row);
    EXPECT_FALSE(rows.isNull(1));
    EXPECT_EQ(rows.text(1), "");
    ASSERT_EQ(rows.step(), SqlStatement::Step::Row);
    EXPECT_TRUE(rows.isNull(1));
    EXPECT_EQ(rows.step(), SqlStatement::Step::Done);
}

TEST_F(SqlLayerTest, RefusesASecondStatementAndMismatchedValues)
{
    // prepare refuses text holding a second statement instead of running only the first. A
    // trailing semicolon and whitespace are allowed.
    EXPECT_FALSE(m_database.prepare(R"(SELECT 1; DELETE FROM "T")").isValid());
    EXPECT_FALSE(m_database.errorMessage().isEmpty());
    EXPECT_TRUE(m_database.prepare("SELECT 1;  \n").isValid());
    // A placeholder with no bound value makes execute fail instead of binding NULL.
    EXPECT_FALSE(m_database.execute({R"(INSERT INTO "T" ("A") VALUES (?))", {}}));
    EXPECT_FALSE(m_database.execute({"SELEC nonsense", {}}));
}

TEST_F(SqlLayerTest, ANameTheTableLacksFailsInsteadOfReadingAsText)
{
    ASSERT_TRUE(m_database.execute(insertQuery(kTable, {{kA, std::int64_t(1)}, {kB, QString("b")}})));
    // sqlite3's default reads "C" as the text 'C' here, and answers a row.
    EXPECT_FALSE(m_database.run({R"(SELECT "A", "C" FROM "T")", {}}).isValid());
    EXPECT_EQ(m_database.errorMessage().toStdString(), "no such column: C");
    EXPECT_FALSE(m_database.execute({R"(UPDATE "T" SET "B" = ? WHERE "C" = 'C')", {QString("x")}}));
    EXPECT_EQ(m_database.errorMessage().toStdString(), "no such column: C");
    // In a definition too: an index over a text instead of over a column.
    EXPECT_FALSE(m_database.execute({R"(CREATE INDEX "I" ON "T" ("C"))", {}}));
    EXPECT_EQ(m_database.errorMessage().toStdString(), "no such column: C");
}

// composed() on a connection just opened: a text composed as names are drawn, a compatibility
// ideograph kept; any other value handed back as it came, so LIKE reads it as it always did
// (a NULL matches nothing); bytes that are not UTF-8 give a defined text.
TEST_F(SqlLayerTest, EveryConnectionComposesTextsAndHandsOtherValuesBack)
{
    // A second connection to another file checks that composed() is present on each connection
    // opened, not only the first.
    SqlDatabase another(m_folder.path() + "/another.db");
    for (SqlDatabase* database : {&m_database, &another}) {
        SqlStatement statement = database->run({"SELECT composed(?), typeof(composed(?))",
                                                {QStringLiteral("Nguye\u0302\u0303n \uF900"), std::int64_t(42)}});
        ASSERT_EQ(statement.step(), SqlStatement::Step::Row) << database->errorMessage().toStdString();
        EXPECT_EQ(statement.text(0), QStringLiteral("Nguyễn \uF900"));
        // An integer argument comes back with integer type, not converted to text.
        EXPECT_EQ(statement.text(1), "integer");
    }
    const std::pair<const char*, const char*> cases[] = {
        {"quote(composed(NULL))", "NULL"},
        {"quote(composed(4.5))", "4.5"},
        {"quote(composed(x'4b69cc81'))", "X'4B69CC81'"},   // a blob is no text, whatever its bytes
        {"composed(NULL) LIKE '%'", ""},
        {"hex(composed(CAST(x'4bff' AS TEXT)))", "4BFF"},           // nothing to compose: as it came
        {"hex(composed(CAST(x'ff65cc81' AS TEXT)))", "EFBFBDC3A9"},   // U+FFFD, then é
        {"composed('Kim') LIKE 'kI_'", "1"},
    };
    // Each expression is prepared on its own so a failure names it. quote() shows NULL, a real and
    // a blob coming back untouched, and a NULL result of LIKE reads as "" through text(0). The
    // 'Kim' row shows LIKE stays case-insensitive for ASCII.
    for (const auto& [expression, answer] : cases) {
        SqlStatement statement = m_database.prepare(std::string("SELECT ") + expression);
        ASSERT_EQ(statement.step(), SqlStatement::Step::Row) << expression;
        EXPECT_EQ(statement.text(0).toStdString(), answer) << expression;
    }
    // composedLike composes the pattern in C++ before binding it, so a pattern typed with a
    // combining mark matches stored text composed by the SQL function.
    const SqlCondition condition = composedLike(kB, QStringLiteral("e\u0301%"));
    EXPECT_EQ(condition.text, R"(composed("B") LIKE ?)");
    EXPECT_EQ(std::get<QString>(condition.values.at(0)), QStringLiteral("é%"));
}

TEST(SqlAffinityTest, DeclaredTypesFollowSqliteRules)
{
    // The examples of sqlite3's "Datatypes" page, and the traps of its rule order.
    const std::pair<const char*, SqlAffinity> cases[] = {
        {"INTEGER", SqlAffinity::Integer},        {"int", SqlAffinity::Integer},
        {"TINYINT", SqlAffinity::Integer},        {"UNSIGNED BIG INT", SqlAffinity::Integer},
        {"INT8", SqlAffinity::Integer},           {"CHARINT", SqlAffinity::Integer},
        {"FLOATING POINT", SqlAffinity::Integer}, {"TEXT", SqlAffinity::Text},
        {"VARCHAR(255)", SqlAffinity::Text},      {"NATIVE CHARACTER(70)", SqlAffinity::Text},
        {"clob", SqlAffinity::Text},              {"BLOB", SqlAffinity::Blob},
        {"", SqlAffinity::Blob},                  {"REAL", SqlAffinity::Real},
        {"DOUBLE PRECISION", SqlAffinity::Real},  {"FLOAT", SqlAffinity::Real},
        {"NUMERIC", SqlAffinity::Numeric},        {"DECIMAL(10,5)", SqlAffinity::Numeric},
        {"BOOLEAN", SqlAffinity::Numeric},        {"DATETIME", SqlAffinity::Numeric},
        {"STRING", SqlAffinity::Numeric},
    };
    // SQLite's rules apply in order: INT first, then CHAR, CLOB or TEXT, then BLOB or an empty
    // type, then REAL, FLOA or DOUB, and otherwise NUMERIC. So FLOATING POINT and CHARINT contain
    // INT and are Integer, and STRING is Numeric.
    for (const auto& [declared, affinity] : cases)
        EXPECT_EQ(affinityOf(QLatin1String(declared)), affinity) << declared;
}

TEST(SqlDatabaseTest, UnopenablePathLeavesNoConnection)
{
    QTemporaryDir folder;
    // Opening a directory fails, but the object stays usable. It reports an error, refuses
    // statements and counts zero changes.
    SqlDatabase database(folder.path());   // a folder is no database file
    EXPECT_FALSE(database.isOpen());
    EXPECT_FALSE(database.errorMessage().isEmpty());
    EXPECT_FALSE(database.execute({"SELECT 1", {}}));
    EXPECT_EQ(database.changes(), 0);
}

} // namespace
} // namespace tessarin::sql
