// The people editor driven as the operator does: registration with every input check,
// update and its confirmation, deletion by language and password, and the next and result
// buttons with and without a valid selected person.
#include "DrawnText.h"
#include "NameForms.h"
#include "PeopleScreenFixture.h"
#include "TimeZoneScope.h"

#include "AlertDialog.h"
#include "WidgetScreenshot.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <string>

namespace tessarin::testing {
namespace {

bool isQuestion(const platform::RecordedAlert& alert)
{
    return alert.messageText.isEmpty() && alert.buttonTitles == QStringList{"OK", "Cancel"} && !alert.hasAccessory;
}

bool isPasswordPrompt(const platform::RecordedAlert& alert)
{
    return alert.buttonTitles == QStringList{"OK", "Cancel"} && alert.entryIsMasked;
}

bool isNotice(const platform::RecordedAlert& alert)
{
    return alert.messageText.isEmpty() && alert.alertStyle == platform::AlertStyle::Warning
        && alert.buttonTitles == QStringList{"OK"};
}

class UserInfoEditor : public PeopleScreenTest {
protected:
    void SetUp() override
    {
        PeopleScreenTest::SetUp();
        kim = store(QStringLiteral("K100"), QStringLiteral("Kim"), GanderType::Male, 1980, 3, 5);
        kang = store(QStringLiteral("K200"), QStringLiteral("Kang"), GanderType::Female, 1975, 3, 20);
        screen();
    }

    void clickNext() { clickButton("btnNext"); }

    // The store answers every question but refuses each `statement` ("INSERT", "UPDATE") on
    // the table with `cause`.
    void refuseInTheStore(const char* statement, const char* cause)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
        const std::string trigger = std::string("CREATE TRIGGER refuse BEFORE ") + statement
            + " ON USERINFO BEGIN SELECT RAISE(ABORT, '" + cause + "'); END";
        EXPECT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    std::int64_t kim = -1, kang = -1;
};

TEST_F(UserInfoEditor, RegistrationChecksRunInOrderAndStoreNothing)
{
    struct Case {
        const char* label;
        const char* id;
        const char* name;
        const char* radio;   // null: none clicked
        const char* month;   // null: the placeholder stays
        const char* day;
        const char* year;
        const char* message;
    };
    const Case cases[] = {
        {"empty form", "", "", nullptr, nullptr, nullptr, nullptr, "IDS_MEMBER_INPUTALL"},
        {"no chart ID", "", "Lim", "maleRadio", "Jan", "01", "1990", "IDS_MEMBER_INPUTALL"},
        {"no name", "L1", "", "maleRadio", "Jan", "01", "1990", "IDS_MEMBER_INPUTALL"},
        {"no gender", "L1", "Lim", nullptr, "Jan", "01", "1990", "IDS_MEMBER_SELECTED_GENDER"},
        {"any gender", "L1", "Lim", "allRadio", "Jan", "01", "1990", "IDS_MEMBER_SELECTED_GENDER"},
        {"no year", "L1", "Lim", "maleRadio", "Jan", "01", nullptr, "IDS_MEMBER_INPUTALL"},
        {"no month", "L1", "Lim", "femaleRadio", nullptr, "01", "1990", "IDS_MEMBER_INPUTALL"},
        {"no day", "L1", "Lim", "femaleRadio", "Jan", nullptr, "1990", "IDS_MEMBER_INPUTALL"},
        {"31 February", "L1", "Lim", "femaleRadio", "Feb", "31", "1990", "IDS_MEMBER_INPUTALL"},
        {"29 February 1990", "L1", "Lim", "femaleRadio", "Feb", "29", "1990", "IDS_MEMBER_INPUTALL"},
        {"chart ID in use", "K100", "Lim", "femaleRadio", "Jan", "01", "1990", "IDS_MEMBER_CHARTID_ALREADY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        clickButton("btnClear");
        type(idField(), QString::fromUtf8(c.id));
        type(nameField(), QString::fromUtf8(c.name));
        if (c.radio)
            clickRadio(c.radio);
        if (c.month)
            choose(popup(0), QString::fromUtf8(c.month));
        if (c.day)
            choose(popup(1), QString::fromUtf8(c.day));
        if (c.year)
            choose(popup(2), QString::fromUtf8(c.year));
        clickNext();
        EXPECT_EQ(newAlerts(), QStringList{text(c.message)});
        EXPECT_TRUE(isNotice(lastAlert()));
        EXPECT_EQ(state->selectedUserInfo, nullptr);
        EXPECT_TRUE(selectedTabs.isEmpty());
        EXPECT_EQ(users().getAllUsers()->size(), 2u);
    }
}

TEST_F(UserInfoEditor, RegisteringSelectsThePersonAndGoesOnInOnePress)
{
    auto stale = std::make_shared<PPGResultInfo>(QStringLiteral("a22500b1c20240601d0930e1f.ptg"));
    state->selectedResults = {stale};
    fillForm(QStringLiteral(" L1 "), QStringLiteral("Lim Ha"), "femaleRadio", QStringLiteral("Feb"),
             QStringLiteral("29"), QStringLiteral("1992"));
    clickNext();
    EXPECT_TRUE(newAlerts().isEmpty());
    EXPECT_EQ(selectedTabs, (QStringList{"measureTab"}));
    ASSERT_NE(state->selectedUserInfo, nullptr);
    const UserInfo& person = *state->selectedUserInfo;
    EXPECT_GT(person.userNO, kang);
    EXPECT_EQ(person.strID, QStringLiteral(" L1 "));   // as typed
    EXPECT_EQ(person.genderType, GanderType::Female);
    EXPECT_EQ((std::array{person.yearBirth, person.monthBirth, person.dayBirth}),
              (std::array<std::int64_t, 3>{1992, 2, 29}));
    EXPECT_TRUE(state->selectedResults.empty());
    const auto stored = users().findUserByID(QStringLiteral(" L1 ")).user;
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->userNO, person.userNO);
    // The table still shows what the typing searched for (nobody was " L1 " then): the new
    // person is listed when the list is next loaded. The buttons stay as they were.
    EXPECT_TRUE(listedIDs().isEmpty());
    EXPECT_FALSE(button("btnUpdate").isEnabled());
    clickButton("btnClear");
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "K200", " L1 "}));
}

TEST_F(UserInfoEditor, AFailedRegistrationStaysOnTheScreenAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(refuseInTheStore("INSERT", "full"));
    fillForm(QStringLiteral("L1"), QStringLiteral("Lim"), "maleRadio", QStringLiteral("Jan"), QStringLiteral("01"),
             QStringLiteral("1990"));
    clickNext();
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_INSERT_FAIL") + "\n\nfull"});
    EXPECT_EQ(state->selectedUserInfo, nullptr);
    EXPECT_TRUE(selectedTabs.isEmpty());
}

// A measurement file of the largest person number leaves no number to give: the registration
// is refused with the file to move away, in the program's language, never "try again"; once the
// file is gone the person is registered.
TEST_F(UserInfoEditor, AFileOfTheLastPersonNumberRefusesTheRegistrationAndNamesTheFile)
{
    const QString file = dataFolderPath() + "/a22500b9223372036854775807c20240305d0910e1f.ptg";
    ASSERT_TRUE(QDir().mkpath(dataFolderPath()));
    QFile(file).open(QIODevice::WriteOnly);
    fillForm(QStringLiteral("L1"), QStringLiteral("Lim"), "maleRadio", QStringLiteral("Jan"), QStringLiteral("01"),
             QStringLiteral("1990"));
    for (const char* language : {"en", "ko"}) {
        SCOPED_TRACE(language);
        useLanguage(QString::fromLatin1(language));
        clickNext();
        const QStringList shown = newAlerts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0], localizedFormat(QStringLiteral("IDS_MEMBER_INSERT_NO_NUMBER_LEFT"), {file}));
        EXPECT_TRUE(shown[0].contains("\"" + file + "\"")) << shown[0].toStdString();
        EXPECT_EQ(state->selectedUserInfo, nullptr);
        EXPECT_TRUE(selectedTabs.isEmpty());
    }
    EXPECT_FALSE(users().findUserByID(QStringLiteral("L1")).user);
    ASSERT_TRUE(QFile::remove(file));
    clickNext();
    EXPECT_EQ(newAlerts(), QStringList{});
    ASSERT_NE(state->selectedUserInfo, nullptr);
    EXPECT_GT(state->selectedUserInfo->userNO, kang);
}

TEST_F(UserInfoEditor, AStoreThatCannotAnswerIsNeverTakenForNobody)
{
    QTemporaryDir folder;
    UserManager broken(folder.path());   // a folder is no database: every question fails
    ASSERT_FALSE(broken.isOpen());
    storeOverride = &broken;
    dropScreen();
    screen();
    const QString failure = text("IDS_MEMBER_LOAD_FAIL") + "\n\nunable to open database file";
    EXPECT_EQ(newAlerts(), QStringList{failure});   // on appearing, once
    // Typing searches at every key; the failing store is not told again and again.
    fillForm(QStringLiteral("K100"), QStringLiteral("Lim"), "maleRadio", QStringLiteral("Jan"), QStringLiteral("01"),
             QStringLiteral("1990"));
    EXPECT_TRUE(newAlerts().isEmpty());
    // The chart ID may be taken: nothing is registered and the screen stays.
    clickNext();
    EXPECT_EQ(newAlerts(), QStringList{failure});
    EXPECT_EQ(state->selectedUserInfo, nullptr);
    EXPECT_TRUE(selectedTabs.isEmpty());
}

TEST_F(UserInfoEditor, ATableOfAnotherLayoutListsNobodyAndRefusesEveryChangeWithTheCause)
{
    // Another program's table of the same name, with a row that must not read as a person.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tessarin.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE USERINFO (x TEXT, y INTEGER); INSERT INTO USERINFO VALUES ('a', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    UserManager foreign(path);
    foreign.createTable();
    storeOverride = &foreign;
    dropScreen();
    screen();

    const QString failure = text("IDS_MEMBER_LOAD_FAIL") + "\n\ntable USERINFO has no column named NO";
    ASSERT_EQ(newAlerts(), QStringList{failure});
    EXPECT_EQ(table().model()->rowCount(), 0);
    EXPECT_FALSE(button("btnUpdate").isEnabled());
    EXPECT_FALSE(button("btnDelete").isEnabled());
    QApplication::processEvents();
    saveScreenshot(screen(), QStringLiteral("people-foreign-table"));
    {
        platform::Alert shown;
        shown.informativeText = failure;
        shown.addButton(QStringLiteral("OK"));
        platform::AlertDialog dialog(shown);
        dialog.adjustSize();
        saveScreenshot(dialog, QStringLiteral("people-foreign-table-alert"));
    }

    // Registering is refused the same way, and the table stays as it was.
    fillForm(QStringLiteral("P1"), QStringLiteral("Park"), "femaleRadio", QStringLiteral("Jan"),
             QStringLiteral("01"), QStringLiteral("1990"));
    EXPECT_TRUE(newAlerts().isEmpty());   // the live search does not repeat the alert
    clickNext();
    EXPECT_EQ(newAlerts(), QStringList{failure});
    EXPECT_EQ(state->selectedUserInfo, nullptr);
    EXPECT_TRUE(selectedTabs.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before) << "the file was changed";
}

TEST_F(UserInfoEditor, ALockedDatabaseKeepsTheRowsShown)
{
    ASSERT_EQ(listedIDs(), (QStringList{"K100", "K200"}));
    // Another connection holds the database for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    type(idField(), QStringLiteral("X"));   // answered, this would list nobody
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_LOAD_FAIL") + "\n\ndatabase is locked"});
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "K200"}));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Free again: the next key lists as before.
    type(idField(), QStringLiteral("1"));
    EXPECT_TRUE(newAlerts().isEmpty());
    EXPECT_EQ(listedIDs(), QStringList{});
}

TEST_F(UserInfoEditor, UnsavedEditsHoldNextUntilUpdatedOrCancelled)
{
    clickRow(0);
    type(nameField(), QStringLiteral("m"));
    clickNext();
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_EDIT_UPDATE")});
    EXPECT_TRUE(selectedTabs.isEmpty());

    // Update, then OK: stored, the list follows, next goes on.
    alerts.answer(0);
    clickButton("btnUpdate");
    EXPECT_TRUE(isQuestion(lastAlert()));
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_EDIT")});
    EXPECT_FALSE(screen().isUpdate());
    EXPECT_EQ(users().findUserByID(QStringLiteral("K100")).user->strName, QStringLiteral("Kimm"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Kimm"));
    clickNext();
    EXPECT_EQ(selectedTabs, (QStringList{"measureTab"}));

    // Update, then Cancel: not stored, but next goes on with the edit in memory.
    comeBack();
    clickRow(0);
    type(nameField(), QStringLiteral("y"));
    alerts.answer(1);
    clickButton("btnUpdate");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_EDIT")});
    EXPECT_FALSE(screen().isUpdate());
    EXPECT_EQ(users().findUserByID(QStringLiteral("K100")).user->strName, QStringLiteral("Kimm"));
    EXPECT_EQ(state->selectedUserInfo->strName, QStringLiteral("Kimmy"));
    clickNext();
    EXPECT_EQ(selectedTabs, (QStringList{"measureTab"}));
}

// What the name field draws: its runs of text in reading order.
QString drawnIn(QLineEdit& field)
{
    return joinedInReadingOrder(drawnText(field));
}

// A name stored with separate accent marks (or as conjoining jamo) is drawn composed in the
// name field, as the table draws it; an update that leaves the name as the field shows it
// stores it as it was typed, even where it was edited and the edit taken back.
TEST_F(UserInfoEditor, TheNameFieldDrawsAStoredNameComposedAndAnUnchangedNameIsSavedAsTyped)
{
    for (const NameForms& name : kNameForms) {
        SCOPED_TRACE(name.what);
        const QString id = QStringLiteral("D-%1").arg(&name - kNameForms.data());
        store(id, name.decomposed(), GanderType::Female, 1980, 1, 1);
        clickButton("btnClear");
        const qsizetype row = listedIDs().indexOf(id);
        ASSERT_GE(row, 0);
        clickRow(int(row));
        EXPECT_EQ(drawnIn(nameField()).toStdString(), name.composed.toStdString());

        type(idField(), QStringLiteral("x"));
        type(nameField(), QStringLiteral("a"));
        erase(nameField(), 1);
        EXPECT_EQ(drawnIn(nameField()).toStdString(), name.composed.toStdString());
        EXPECT_TRUE(screen().isUpdate());
        alerts.answer(0);
        clickButton("btnUpdate");
        const auto stored = users().findUserByID(id + QStringLiteral("x")).user;
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->strName.toStdString(), name.decomposed().toStdString());
    }
}

// A name typed key by key with separate accent marks is drawn composed as it is typed, and
// registered as the field shows it; an edited stored name is stored as the field shows it.
TEST_F(UserInfoEditor, ANameTypedWithSeparateMarksIsDrawnComposedAndAnEditedNameIsStoredAsShown)
{
    const QString vietnamese = QStringLiteral("Trần Thị Tuyết");
    fillForm(QStringLiteral("V1"), vietnamese.normalized(QString::NormalizationForm_D), "femaleRadio",
             QStringLiteral("Jan"), QStringLiteral("01"), QStringLiteral("1990"));
    EXPECT_EQ(drawnIn(nameField()).toStdString(), vietnamese.toStdString());
    clickNext();
    EXPECT_EQ(selectedTabs, (QStringList{"measureTab"}));
    ASSERT_NE(users().findUserByID(QStringLiteral("V1")).user, nullptr);
    EXPECT_EQ(users().findUserByID(QStringLiteral("V1")).user->strName.toStdString(), vietnamese.toStdString());

    const NameForms& spanish = kNameForms[0];
    store(QStringLiteral("S1"), spanish.decomposed(), GanderType::Female, 1980, 1, 1);
    comeBack();
    clickRow(int(listedIDs().indexOf(QStringLiteral("S1"))));
    type(nameField(), QStringLiteral(" Jr"));
    alerts.answer(0);
    clickButton("btnUpdate");
    EXPECT_EQ(users().findUserByID(QStringLiteral("S1")).user->strName.toStdString(),
              (spanish.composed + QStringLiteral(" Jr")).toStdString());
}

TEST_F(UserInfoEditor, UpdateChecksThePersonAndTheChartID)
{
    clickRow(1);
    // Nothing changed: update does nothing at all.
    clickButton("btnUpdate");
    EXPECT_TRUE(newAlerts().isEmpty());

    retype(idField(), QStringLiteral("K100"));   // another person's chart ID
    clickButton("btnUpdate");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_CHARTID_ALREADY")});
    EXPECT_TRUE(screen().isUpdate());

    retype(idField(), QStringLiteral("K200"));
    choose(popup(0), QStringLiteral("Feb"));
    choose(popup(1), QStringLiteral("30"));
    clickButton("btnUpdate");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_INPUTALL")});
    EXPECT_TRUE(screen().isUpdate());

    choose(popup(1), QStringLiteral("28"));
    erase(nameField(), 4);
    clickButton("btnUpdate");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_INPUTALL")});

    type(nameField(), QStringLiteral("Kang"));
    clickRadio("allRadio");
    clickButton("btnUpdate");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_SELECTED_GENDER")});

    // Its own unchanged chart ID is accepted.
    clickRadio("maleRadio");
    alerts.answer(0);
    clickButton("btnUpdate");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_EDIT")});
    const auto stored = users().findUserByID(QStringLiteral("K200")).user;
    EXPECT_EQ(stored->genderType, GanderType::Male);
    EXPECT_EQ(stored->monthBirth, 2);
    EXPECT_EQ(stored->dayBirth, 28);
}

TEST_F(UserInfoEditor, AnUpdateThatMatchesNobodySaysSoAndKeepsTheEditsUnsaved)
{
    clickRow(0);
    type(nameField(), QStringLiteral("m"));
    {
        ConsoleCapture quiet;
        users().deleteUser(kim);   // gone behind the screen's back: the update matches no row
    }
    alerts.answer(0);
    clickButton("btnUpdate");
    EXPECT_EQ(newAlerts(), (QStringList{text("IDS_MEMBER_EDIT"), text("IDS_MEMBER_UPDATE_FAIL")}));
    EXPECT_TRUE(screen().isUpdate());
    clickNext();
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_EDIT_UPDATE")});
    EXPECT_TRUE(selectedTabs.isEmpty());
}

TEST_F(UserInfoEditor, AnUpdateTheStoreRefusesSaysWhyAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(refuseInTheStore("UPDATE", "full"));
    clickRow(0);
    const QString name = nameField().text();
    type(nameField(), QStringLiteral("m"));
    alerts.answer(0);
    clickButton("btnUpdate");
    EXPECT_EQ(newAlerts(), (QStringList{text("IDS_MEMBER_EDIT"), text("IDS_MEMBER_UPDATE_FAIL") + "\n\nfull"}));
    EXPECT_TRUE(screen().isUpdate());
    EXPECT_EQ(users().findUserByID(QStringLiteral("K100")).user->strName, name);
}

TEST_F(UserInfoEditor, EditsThatUndidThemselvesCannotCarryAnInvalidPersonOn)
{
    addMeasurement(kim, MeasureMode::APGMode, QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
    clickRow(0);
    clickRadio("allRadio");
    clickRadio("allRadio");   // the person now holds All, and nothing is "unsaved"
    ASSERT_FALSE(screen().isUpdate());
    clickNext();
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_SELECTED_GENDER")});
    clickButton("btnResult");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_SELECTED_GENDER")});

    clickRadio("maleRadio");
    choose(popup(2), text("arr_year"));
    choose(popup(2), text("arr_year"));
    ASSERT_FALSE(screen().isUpdate());
    ASSERT_EQ(state->selectedUserInfo->yearBirth, 0);
    clickNext();
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_INPUTALL")});
    clickButton("btnResult");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_INPUTALL")});
    EXPECT_TRUE(selectedTabs.isEmpty());

    // Result also waits for unsaved edits, as next does.
    choose(popup(2), QStringLiteral("1980"));
    type(nameField(), QStringLiteral("!"));
    clickButton("btnResult");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_EDIT_UPDATE")});
    EXPECT_TRUE(selectedTabs.isEmpty());
}

TEST_F(UserInfoEditor, SelectingAMeasuredPersonLoadsTheResultsAndStoresTheNewestTime)
{
    const QDateTime older(QDate(2024, 5, 2), QTime(8, 15));
    const QDateTime newest(QDate(2024, 6, 1), QTime(9, 30));
    addMeasurement(kim, MeasureMode::HRVMode_3MIN, older);
    addMeasurement(kim, MeasureMode::APGMode, newest);
    clickRow(0);
    EXPECT_EQ(files->extensions, QStringList{"ptg"});
    ASSERT_EQ(state->selectedResults.size(), 2u);
    EXPECT_EQ(state->selectedResults.front()->resultTime, newest);
    EXPECT_TRUE(button("btnResult").isEnabled());
    EXPECT_EQ(users().findUserByID(QStringLiteral("K100")).user->measureTime, newest);
    EXPECT_FALSE(state->selectedUserInfo->measureTime.has_value());   // the object in memory is not changed

    clickRow(1);
    EXPECT_TRUE(state->selectedResults.empty());
    EXPECT_FALSE(button("btnResult").isEnabled());
}

// Two measurements in the hour the clocks go back, the second one 20 minutes after the first
// by the clock's earlier reading: selecting the person stores the second one's time.
TEST_F(UserInfoEditor, AfterTheClocksGoBackSelectingStoresTheLaterMeasurementsTime)
{
    const struct {
        const char* zone;
        QDateTime first;
        QDateTime second;
        const char* stored;
    } cases[] = {
        {"Europe/Berlin", QDateTime(QDate(2024, 10, 27), QTime(0, 50), Qt::UTC),   // 02:50 CEST
         QDateTime(QDate(2024, 10, 27), QTime(1, 10), Qt::UTC), "2024-10-27T01:10:00"},   // 02:10 CET
        {"America/Los_Angeles", QDateTime(QDate(2024, 11, 3), QTime(8, 50), Qt::UTC),   // 01:50 PDT
         QDateTime(QDate(2024, 11, 3), QTime(9, 10), Qt::UTC), "2024-11-03T09:10:00"},   // 01:10 PST
    };
    for (const auto& c : cases) {
        TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        const QString id = QString::fromLatin1(c.zone);
        const std::int64_t number = store(id, QStringLiteral("Moon"), GanderType::Female, 1980, 3, 5);
        addMeasurement(number, MeasureMode::APGMode, c.first.toLocalTime());
        addMeasurement(number, MeasureMode::APGMode, c.second.toLocalTime());
        comeBack();
        const int row = int(listedIDs().indexOf(id));
        ASSERT_GE(row, 0) << c.zone;
        clickRow(row);
        ASSERT_EQ(state->selectedResults.size(), 2u) << c.zone;
        EXPECT_EQ(state->selectedResults.front()->resultIndex, 2) << c.zone;
        const auto stored = users().findUserByID(id).user;
        ASSERT_TRUE(stored && stored->measureTime) << c.zone;
        EXPECT_EQ(stored->measureTime->toMSecsSinceEpoch(), c.second.toMSecsSinceEpoch()) << c.zone;
        EXPECT_EQ(UserManager::saveTimeText(*stored->measureTime), QLatin1String(c.stored)) << c.zone;
    }
}

TEST_F(UserInfoEditor, ResultGoesToTheScreenOfTheModeAndTheNewestMeasurement)
{
    addMeasurement(kim, MeasureMode::HRVMode_3MIN, QDateTime(QDate(2024, 5, 2), QTime(8, 15)));
    addMeasurement(kim, MeasureMode::APGMode, QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
    addMeasurement(kang, MeasureMode::HRVMode_5MIN, QDateTime(QDate(2024, 6, 2), QTime(10, 0)));
    struct Case {
        int row;
        MeasureMode mode;
        const char* tab;
    };
    const Case cases[] = {
        {0, MeasureMode::APGMode, "apgResultTab"},
        {0, MeasureMode::HRVMode_3MIN, "apgResultTab"},   // the newest is an APG measurement
        {1, MeasureMode::HRVMode_5MIN, "hrvResultTab"},
        {1, MeasureMode::APGMode, "apgResultTab"},
    };
    for (const Case& c : cases) {
        comeBack();
        state->masureMode = c.mode;
        clickRow(c.row);
        console.clear();
        clickButton("btnResult");
        EXPECT_EQ(selectedTabs, (QStringList{c.tab})) << c.row << " " << rawValue(c.mode);
    }
    // The data folder's own lines come first.
    EXPECT_THAT(console.text(), ::testing::EndsWith("filename:a150000b" + std::to_string(kang)
                                  + "c20240602d1000e1f.ptg -> userNo = " + std::to_string(kang)
                                  + ", count = 150000, resultDate = 2024-06-02T10:00:00\n"));
}

TEST_F(UserInfoEditor, NextAndResultWithoutASelectedPerson)
{
    clickButton("btnResult");   // disabled
    screen().clickResult();     // and unreachable from code too
    EXPECT_TRUE(selectedTabs.isEmpty());
    EXPECT_TRUE(newAlerts().isEmpty());
    clickNext();                // registers from the empty form
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_INPUTALL")});

    clickRow(1);
    clickNext();
    EXPECT_EQ(selectedTabs, (QStringList{"measureTab"}));
    clickButton("btnResult");   // no measurement: disabled
    screen().clickResult();     // and an empty list changes nothing
    EXPECT_EQ(selectedTabs, (QStringList{"measureTab"}));
}

class UserInfoDeletion : public UserInfoEditor {
protected:
    void selectKimWithFiles()
    {
        addMeasurement(kim, MeasureMode::APGMode, QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
        clickRow(0);
        ASSERT_EQ(state->selectedUserInfo->userNO, kim);
    }
    bool kimStored() { return users().findUserByID(QStringLiteral("K100")).user != nullptr; }
};

TEST_F(UserInfoDeletion, KoreanAsksAPlainQuestion)
{
    setInterfaceLanguage(QStringLiteral("ko"), LanguageType::KOREAN);
    comeBack();
    selectKimWithFiles();
    alerts.answer(1);
    clickButton("btnDelete");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_DELETE")});
    EXPECT_TRUE(isQuestion(lastAlert()));
    EXPECT_TRUE(kimStored());
    EXPECT_TRUE(files->deletedFor.empty());

    alerts.answer(0);
    clickButton("btnDelete");
    EXPECT_EQ(newAlerts(), (QStringList{text("IDS_MEMBER_DELETE"), text("IDS_MEMBER_DELETEOK")}));
    EXPECT_FALSE(kimStored());
    EXPECT_EQ(files->deletedFor, (std::vector<std::int64_t>{kim}));
    EXPECT_EQ(state->selectedUserInfo, nullptr);
    EXPECT_EQ(listedIDs(), (QStringList{"K200"}));
    EXPECT_FALSE(button("btnDelete").isEnabled());
}

TEST_F(UserInfoDeletion, OtherLanguagesAskForThePassword)
{
    ASSERT_TRUE(passwords->setPassword("Pa55word"));
    selectKimWithFiles();
    for (const char* wrong : {"pa55word", "", "Pa55word "}) {
        alerts.answer(0, QString::fromUtf8(wrong));
        clickButton("btnDelete");
        EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_DELETE")}) << wrong;   // no further message
        EXPECT_TRUE(isPasswordPrompt(lastAlert()));
    }
    alerts.answer(1, QStringLiteral("Pa55word"));   // right, but Cancel
    clickButton("btnDelete");
    EXPECT_EQ(newAlerts().size(), 1);
    EXPECT_TRUE(kimStored());
    EXPECT_TRUE(files->deletedFor.empty());
    EXPECT_EQ(state->selectedUserInfo->userNO, kim);

    alerts.answer(0, QStringLiteral("Pa55word"));
    clickButton("btnDelete");
    EXPECT_EQ(newAlerts(), (QStringList{text("IDS_MEMBER_DELETE"), text("IDS_MEMBER_DELETEOK")}));
    EXPECT_FALSE(kimStored());
    EXPECT_EQ(files->deletedFor, (std::vector<std::int64_t>{kim}));
}

// No answer to a password prompt could be right: outside Korean the operator is told that
// the administrator sets the password, and nothing is deleted. Korean asks as before.
TEST_F(UserInfoDeletion, WithNoPasswordStoredDeletingIsRefusedWithTheWayToSetOne)
{
    for (auto [code, language] : {std::pair{"de", LanguageType::GERMANY}, std::pair{"en", LanguageType::ENGLISH}}) {
        setInterfaceLanguage(QString::fromLatin1(code), language);
        comeBack();
        selectKimWithFiles();
        clickButton("btnDelete");
        EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_DELETE_NOPASSWORD")}) << code;
        EXPECT_TRUE(isNotice(lastAlert())) << code;
        EXPECT_TRUE(lastAlert().informativeText.contains(QStringLiteral("tessarin --set-delete-password"))) << code;
        EXPECT_TRUE(kimStored());
        EXPECT_TRUE(files->deletedFor.empty());
        EXPECT_EQ(state->selectedUserInfo->userNO, kim) << "the selection stays";
    }
    setInterfaceLanguage(QStringLiteral("ko"), LanguageType::KOREAN);
    comeBack();
    selectKimWithFiles();
    alerts.answer(1);
    clickButton("btnDelete");
    EXPECT_EQ(newAlerts(), QStringList{text("IDS_MEMBER_DELETE")});
    EXPECT_TRUE(kimStored());
}

TEST_F(UserInfoDeletion, AFailedDeletionSaysSo)
{
    setInterfaceLanguage(QStringLiteral("ko"), LanguageType::KOREAN);
    comeBack();

    // The files could not all be removed: the row is gone, the operator is told.
    selectKimWithFiles();
    files->failRemoval = true;
    alerts.answer(0);
    clickButton("btnDelete");
    EXPECT_EQ(newAlerts(), (QStringList{text("IDS_MEMBER_DELETE"), text("IDS_MEMBER_DELETE_FAIL")}));
    EXPECT_FALSE(kimStored());
    EXPECT_EQ(state->selectedUserInfo, nullptr);

    // The row could not be deleted: its files are left alone.
    clickRow(0);
    ASSERT_EQ(state->selectedUserInfo->userNO, kang);
    {
        ConsoleCapture quiet;
        users().deleteUser(kang);
    }
    files->deletedFor.clear();
    alerts.answer(0);
    clickButton("btnDelete");
    EXPECT_EQ(newAlerts(), (QStringList{text("IDS_MEMBER_DELETE"), text("IDS_MEMBER_DELETE_FAIL")}));
    EXPECT_TRUE(files->deletedFor.empty());
}

} // namespace
} // namespace tessarin::testing
