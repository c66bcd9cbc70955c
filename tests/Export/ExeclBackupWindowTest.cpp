// The backup window as the operator uses it: its reset state, each filter on its own over
// the real people store, the year and date rules through the controls, long names in the
// table, a search while another program holds the store, the selection, the OK button, and
// a reopened window starting afresh.
#include "BackupPeopleModel.h"
#include "CustomPopUpButton.h"
#include "LongTexts.h"
#include "ExportTestSupport.h"
#include "NameCells.h"
#include "NameForms.h"
#include "PopDatePicker.h"
#include "PopDatePickerController.h"
#include "StoreWorkerProcess.h"
#include "TimeZoneScope.h"
#include "ToolTipOnScreen.h"
#include "WideTips.h"
#include "WidgetScreenshot.h"
#include "WindowLinks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScreen>

#include <sqlite3.h>

namespace tessarin::testing {
namespace {

class ExeclBackupWindowTest : public ExportTestCase {
protected:
    QCheckBox& box(const char* name) { return widget<QCheckBox>(name); }
    QLineEdit& field(const char* name) { return widget<QLineEdit>(name); }
    QComboBox& popup(const char* name) { return widget<QComboBox>(name); }
    view::PopDatePicker& picker(const char* name) { return widget<view::PopDatePicker>(name); }
    view::PopDatePicker& startDatePicker() { return picker("startDatePicker"); }
    view::PopDatePicker& endDatePicker() { return picker("endDatePicker"); }

    void type(QLineEdit& into, const QString& text)
    {
        into.setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&into, &press);
        }
    }
    static void clickAt(QWidget& target, QPoint at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
        QApplication::sendEvent(&target, &release);
    }
    // Opens the pop-up's list and clicks the item with that title.
    void choose(QComboBox& combo, const QString& title)
    {
        const int index = combo.findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        combo.showPopup();
        QAbstractItemView* list = combo.view();
        list->scrollTo(list->model()->index(index, 0));
        clickAt(*list->viewport(), list->visualRect(list->model()->index(index, 0)).center());
        combo.hidePopup();
        ASSERT_EQ(combo.currentIndex(), index);
    }
    // The operator picks a day in the field's calendar.
    void pick(view::PopDatePicker& into, const QDate& day) { into.controller().datePicker().setSelectedDate(day); }

    QStringList search()
    {
        click("btnSearch");
        return listedIDs();
    }

    // Kim (A-1, female, 1975, measured 3 June), Lee (B-2, male, 1960, measured 10 June),
    // Kang (A-3, male, 1990, never measured), Kimura (C-4, female, 1985, measured 3 June late).
    void storePeople()
    {
        const auto kim = storePerson(QStringLiteral("A-1"), QStringLiteral("Kim Minji"), GanderType::Female, 1975);
        const auto lee = storePerson(QStringLiteral("B-2"), QStringLiteral("Lee Joon"), GanderType::Male, 1960);
        storePerson(QStringLiteral("A-3"), QStringLiteral("Kang"), GanderType::Male, 1990);
        const auto kimura = storePerson(QStringLiteral("C-4"), QStringLiteral("Kimura"), GanderType::Female, 1985);
        const std::vector<std::int32_t> samples(22500, 0);
        storeSamples(kim, samples, QDateTime(QDate(2024, 6, 3), QTime(0, 0, 0)));
        storeSamples(lee, samples, QDateTime(QDate(2024, 6, 10), QTime(11, 15)));
        storeSamples(kimura, samples, QDateTime(QDate(2024, 6, 3), QTime(23, 59, 59)));
    }
};

TEST_F(ExeclBackupWindowTest, OpensFromTheResetStateWithItsTitles)
{
    ExeclBackupViewController& w = window();
    EXPECT_EQ(w.windowTitle(), "Tessarin Execl Backup");
    EXPECT_EQ(w.minimumSize(), w.maximumSize());   // not resizable
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const std::pair<const char*, const char*> titles[] = {
        {"checkName", "IDS_DTITLE_NAME"},        {"checkGender", "IDS_DTITLE_GENDER"},
        {"checkBirth", "IDS_DTITLE_BIRTHDATE"},  {"checkID", "IDS_DTITLE_CHARTID"},
        {"checkMeasure", "IDS_DTITLE_LASTESTDATE"}, {"maleRadio", "IDS_STRING_MALE"},
        {"femaleRadio", "IDS_STRING_FEMALE"},    {"btnSearch", "IDS_SEARCH"},
        {"btnReset", "IDS_RESET"},               {"btnAllSelect", "IDS_ALLSELECT"},
        {"btnSelectCancel", "IDS_NOTSELECT"},    {"btnOK", "IDS_OK"},
        {"btnExcel", "IDS_EXCEL_EXPORT"},
    };
    for (const auto& [name, key] : titles) {
        EXPECT_EQ(widget<QAbstractButton>(name).text(), localized(QLatin1String(key))) << name;
        EXPECT_NE(widget<QAbstractButton>(name).text(), QLatin1String(key)) << name;
    }
    const char* columnKeys[] = {"IDS_DTITLE_CHARTID", "IDS_DTITLE_NAME", "IDS_DTITLE_GENDER", "IDS_DTITLE_BIRTHDATE",
                                "IDS_DTITLE_LASTESTDATE"};
    ASSERT_EQ(table().model()->columnCount(), 5);
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(table().model()->headerData(column, Qt::Horizontal).toString(), localized(QLatin1String(columnKeys[column])));

    for (const char* name : {"checkName", "checkGender", "checkBirth", "checkID", "checkMeasure"})
        EXPECT_FALSE(box(name).isChecked()) << name;
    for (const char* name : {"maleRadio", "femaleRadio", "nameTextField", "startYearPopup", "endYearPopup",
                             "idTextField", "startDatePicker", "endDatePicker"})
        EXPECT_FALSE(widget<QWidget>(name).isEnabled()) << name;
    EXPECT_TRUE(widget<QRadioButton>("maleRadio").isChecked());
    EXPECT_EQ(w.setGander(), GanderType::Male);
    for (const char* name : {"startYearPopup", "endYearPopup"}) {
        EXPECT_EQ(popup(name).count(), 106);
        EXPECT_EQ(popup(name).itemText(0), "1914");
        EXPECT_EQ(popup(name).currentText(), "1985");
    }
    for (const char* name : {"startDatePicker", "endDatePicker"}) {
        EXPECT_EQ(picker(name).date(), kNoon.date());
        EXPECT_EQ(picker(name).locale().name(), "en_US");
        EXPECT_EQ(picker(name).preferredPopoverEdge(), view::PopDatePicker::PopoverEdge::MinY);
    }
    EXPECT_EQ(table().model()->rowCount(), 0);
    EXPECT_EQ(table().selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(table().selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(ExeclBackupWindowTest, WithoutAFilterEveryRegisteredPersonIsListed)
{
    storePeople();
    EXPECT_EQ(search(), (QStringList{"A-1", "B-2", "A-3", "C-4"}));
    EXPECT_EQ(cell(0, 0), "A-1");
    EXPECT_EQ(cell(0, 1), "Kim Minji");
    EXPECT_EQ(cell(0, 2), "Female");
    EXPECT_EQ(cell(0, 3), "Mar-05-1975");
    EXPECT_EQ(cell(0, 4), "Jun-03-2024");
    EXPECT_EQ(cell(1, 2), "Male");
    EXPECT_EQ(cell(1, 4), "Jun-10-2024");
    EXPECT_FALSE(table().model()->index(2, 4).data().isValid());   // never measured: no text

    setLanguage(QStringLiteral("de"), LanguageType::GERMANY);   // the table asks at every paint
    EXPECT_EQ(cell(0, 3), QString::fromUtf8("05-März-1975"));
    setLanguage(QStringLiteral("ko"), LanguageType::KOREAN);
    EXPECT_EQ(cell(1, 4), "2024-06-10");

    // A check box on with its field empty sets no condition either.
    click("checkName");
    click("checkID");
    EXPECT_EQ(search().size(), 4);
}

TEST_F(ExeclBackupWindowTest, ANameTypedWithSeparateAccentMarksIsListedComposed)
{
    const QString composed = QStringLiteral("Nguyễn Thị Ánh Tuyết");
    storePerson(QStringLiteral("V-1"), composed.normalized(QString::NormalizationForm_D), GanderType::Female, 1990);
    EXPECT_EQ(search(), QStringList{"V-1"});
    EXPECT_EQ(cell(0, 1), composed);
}

// The Name condition finds each name stored composed and stored decomposed by the start of
// either form, typed in either form and drawn composed; "%" and "_" stay wildcards, and ASCII
// letters match in either case.
TEST_F(ExeclBackupWindowTest, TheNameConditionFindsANameByTheStartOfEitherForm)
{
    for (const auto& name : kNameForms) {
        // The window lists measured people only.
        for (const auto& [prefix, stored] : {std::pair{"C-", name.composed}, std::pair{"D-", name.decomposed()}})
            people->updateSaveTime(storePerson(prefix + QString::fromUtf8(name.what), stored, GanderType::Female, 1980),
                                   kNoon);
    }
    click("checkName");
    for (const auto& name : kNameForms) {
        const QStringList both{QStringLiteral("C-") + name.what, QStringLiteral("D-") + name.what};
        for (const QString& typed : {name.start(), name.decomposedStart()}) {
            SCOPED_TRACE(std::string(name.what) + (typed == name.start() ? ", composed" : ", decomposed"));
            field("nameTextField").clear();
            type(field("nameTextField"), typed);
            EXPECT_EQ(search(), both);
            // Drawn composed, as the table draws the names it finds.
            EXPECT_EQ(joinedInReadingOrder(drawnText(field("nameTextField"))).toStdString(), name.start().toStdString());
        }
    }
    field("nameTextField").clear();
    type(field("nameTextField"), QStringLiteral("mAR_a%Co\u0301rdoba"));
    EXPECT_EQ(search(), (QStringList{QStringLiteral("C-Spanish"), QStringLiteral("D-Spanish")}));
}

// Names longer than their cell, with spaces, as one word and in Japanese (typed with
// separate accent marks where they have any), and one that fits: each stands on one line of
// the cell, whole or ended with "…", with no letter cut at the cell's edges, and its tool tip
// holds the whole name, composed as the cell draws it.
TEST_F(ExeclBackupWindowTest, EachNameShowsOnOneLineWholeOrEndedWithAnEllipsisAndWholeInItsToolTip)
{
    const QString names[] = {
        QStringLiteral("Kim Minji"),
        QStringLiteral("Johann-Friedrich Freiherr von Reichenbach-Lessonitz-Hohenzollern"),
        QStringLiteral("Kraftfahrzeughaftpflichtversicherungsbeitragsrückerstattungen"),   // 61 letters
        QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末"),
    };
    for (const QString& name : names)
        storePerson(QStringLiteral("N-%1").arg(&name - names), name.normalized(QString::NormalizationForm_D),
                    GanderType::Female, 1980);
    ASSERT_EQ(search().size(), qsizetype(std::size(names)));

    expectNamesOnOneLine(table(), excel::kBackupNameColumn, names);
}

// Names wider than the screen (this suite's is 1600 x 1000), with spaces, as one word and in
// Hangul without a space: the tool tip over each name's cell stands inside the screen and
// draws the whole name, composed, every character of it inside the tip.
TEST_F(ExeclBackupWindowTest, TheToolTipOfANameWiderThanTheScreenShowsAllOfItOnTheScreen)
{
    const QString names[] = {
        repeatedTo(QStringLiteral("María del Carmen Fernández de Córdoba "), 299) + u'z',
        repeatedTo(QStringLiteral("Kraftfahrzeughaftpflichtversicherung"), 300),
        hangulSyllables(150),
    };
    for (const QString& name : names)
        storePerson(QStringLiteral("L-%1").arg(&name - names), name.normalized(QString::NormalizationForm_D),
                    GanderType::Female, 1980);
    ASSERT_EQ(search().size(), qsizetype(std::size(names)));
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1000)) << "the suite's screen";
    window().move(0, 0);
    for (int row = 0; row < int(std::size(names)); ++row) {
        SCOPED_TRACE(row);
        const QRect cell = table().visualRect(table().model()->index(row, excel::kBackupNameColumn));
        for (const QPoint at : {cell.topLeft() + QPoint(2, 2), cell.center(), cell.bottomRight() - QPoint(2, 2)}) {
            ASSERT_FALSE(shownToolTip(table(), at).isEmpty());
            const ShownTip tip = shownTip();
            EXPECT_TRUE(tip.screen.contains(tip.geometry));
            EXPECT_EQ(tip.lines.join(QString()).toStdString(), names[row].toStdString());
            EXPECT_EQ(tip.runsOutside, 0);
            EXPECT_GT(tip.lines.size(), 1);
        }
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->inherits("QTipLabel") && shown->isVisible())
                saveScreenshot(*shown, QStringLiteral("excel_backup_long_name_tooltip_%1").arg(row));
        QToolTip::hideText();
    }
}

// Names that 80 letters a line take past an 800-pixel screen, and names that fit one line of a
// tip (WideTips.h): with the window on an 800 x 600 and on a 1600 x 1000 screen, in each
// language's tip font, the tool tip over each wide name stands inside the window's screen and
// draws the whole name; one that fits one line keeps the one-line tip it had.
TEST_F(ExeclBackupWindowTest, TheToolTipOfAWideNameStandsWholeOnTheDisplay)
{
    const QStringList names = tipTestNames();
    for (const QString& name : names)
        storePerson(QStringLiteral("W-%1").arg(names.indexOf(name)), name, GanderType::Female, 1980);
    ASSERT_EQ(search().size(), names.size());
    expectNameTipsOnEveryScreen([&](const QString& name) {
        const QModelIndex cell = table().model()->index(int(names.indexOf(name)), excel::kBackupNameColumn);
        return ShownName{*table().viewport(), table().visualRect(cell)};
    });
}

// Names that look like markup: each cell and the tool tip over it draw the name as typed,
// composed; nothing in it is read as markup, and no image it names is loaded.
TEST_F(ExeclBackupWindowTest, ANameThatLooksLikeMarkupIsDrawnAsTypedInItsCellAndToolTip)
{
    for (const MarkupName& name : kMarkupNames)
        storePerson(QStringLiteral("M-%1").arg(&name - kMarkupNames.data()), name.typed, GanderType::Female, 1980);
    ASSERT_EQ(search().size(), qsizetype(kMarkupNames.size()));
    ASSERT_EQ(cell(0, 0), QStringLiteral("M-0"));
    expectMarkupNamesDrawnAsTyped(table(), excel::kBackupNameColumn, kMarkupNames);
}

TEST_F(ExeclBackupWindowTest, AStoreThatCannotAnswerKeepsTheRowsAndSaysSo)
{
    storePeople();
    ASSERT_EQ(search().size(), 4);
    // Another connection holds the database for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    click("checkID");
    type(field("idTextField"), QStringLiteral("Z"));   // answered, this would list nobody
    EXPECT_EQ(search().size(), 4);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].informativeText,
              localized(QStringLiteral("IDS_MEMBER_LOAD_FAIL")) + "\n\ndatabase is locked");
    EXPECT_EQ(search(), QStringList{});
}

// Another program holds the people database, from a second process, for longer than the
// store waits: a Search with a condition and one with none each fail after one busy wait
// (one store operation while the lock holds, timed in this run), keep the rows shown and say
// why. Once the lock is gone the Search lists everyone again.
TEST_F(ExeclBackupWindowTest, ASearchWhileAnotherProgramHoldsTheDatabaseFailsAfterOneBusyWait)
{
    storePeople();
    ASSERT_EQ(search().size(), 4);
    HeldPeopleDatabase held;
    ASSERT_NO_FATAL_FAILURE(held.hold());
    QElapsedTimer timer;
    timer.start();
    {
        ConsoleCapture quiet;
        EXPECT_FALSE(people->getAllUsers().has_value());
    }
    const qint64 oneWaitMs = timer.elapsed();

    struct Case {
        const char* what;
        bool byID;
    };
    for (const Case& c : {Case{"a chart ID", true}, Case{"no condition", false}}) {
        SCOPED_TRACE(c.what);
        if (box("checkID").isChecked() != c.byID)
            click("checkID");
        if (c.byID)
            type(field("idTextField"), QStringLiteral("A"));
        const std::size_t told = alerts.shown().size();
        ConsoleCapture console;
        timer.restart();
        click("btnSearch");
        const qint64 pressMs = timer.elapsed();
        EXPECT_LE(pressMs, oneWaitMs * 3 / 2) << "one busy wait took " << oneWaitMs << " ms";
        EXPECT_EQ(listedIDs().size(), 4);
        ASSERT_EQ(alerts.shown().size(), told + 1);
        EXPECT_EQ(alerts.shown().back().informativeText,
                  localized(QStringLiteral("IDS_MEMBER_LOAD_FAIL")) + "\n\ndatabase is locked");
        EXPECT_EQ(console.text(), "database is locked\n");
    }
    held.release();
    EXPECT_EQ(search(), (QStringList{"A-1", "B-2", "A-3", "C-4"}));
    EXPECT_EQ(cell(1, 4), "Jun-10-2024");
}

TEST_F(ExeclBackupWindowTest, EachFilterOnItsOwn)
{
    storePeople();
    window();

    // A name: a prefix, and only measured people (the range search).
    click("checkName");
    type(field("nameTextField"), QStringLiteral("Ki"));
    EXPECT_EQ(search(), (QStringList{"A-1", "C-4"}));
    type(field("nameTextField"), QStringLiteral("m M"));
    EXPECT_EQ(search(), QStringList{"A-1"});
    click("btnReset");
    EXPECT_TRUE(field("nameTextField").text().isEmpty());
    EXPECT_EQ(window().userInfos().size(), 0u);

    // A chart ID.
    click("checkID");
    type(field("idTextField"), QStringLiteral("A-"));
    EXPECT_EQ(search(), QStringList{"A-1"});   // A-3 was never measured
    click("btnReset");

    // A gender: male after the reset, then the one last clicked.
    click("checkGender");
    EXPECT_EQ(search(), QStringList{"B-2"});
    click("femaleRadio");
    EXPECT_EQ(window().setGander(), GanderType::Female);
    EXPECT_EQ(search(), (QStringList{"A-1", "C-4"}));
    click("maleRadio");
    EXPECT_EQ(search(), QStringList{"B-2"});
    click("btnReset");

    // Birth years, inclusive.
    click("checkBirth");
    choose(popup("startYearPopup"), QStringLiteral("1960"));
    choose(popup("endYearPopup"), QStringLiteral("1975"));
    EXPECT_EQ(search(), (QStringList{"A-1", "B-2"}));
    choose(popup("startYearPopup"), QStringLiteral("1976"));   // the end follows to 1976
    EXPECT_EQ(popup("endYearPopup").currentText(), "1976");
    EXPECT_TRUE(search().isEmpty());
    click("btnReset");

    // Measurement days: the whole of 3 June, from its first to its last second.
    click("checkMeasure");
    picker("startDatePicker").setDate(QDate(2024, 6, 3));
    picker("endDatePicker").setDate(QDate(2024, 6, 3));
    EXPECT_EQ(search(), (QStringList{"A-1", "C-4"}));
    picker("endDatePicker").setDate(QDate(2024, 6, 10));
    EXPECT_EQ(search(), (QStringList{"A-1", "B-2", "C-4"}));
    picker("startDatePicker").setDate(QDate(2024, 6, 4));
    EXPECT_EQ(search(), QStringList{"B-2"});

    // Every filter together.
    click("checkGender");
    click("femaleRadio");
    EXPECT_TRUE(search().isEmpty());
}

TEST_F(ExeclBackupWindowTest, CheckBoxesEnableTheirFields)
{
    const std::pair<const char*, std::vector<const char*>> boxes[] = {
        {"checkName", {"nameTextField"}},
        {"checkGender", {"maleRadio", "femaleRadio"}},
        {"checkBirth", {"startYearPopup", "endYearPopup"}},
        {"checkID", {"idTextField"}},
        {"checkMeasure", {"startDatePicker", "endDatePicker"}},
    };
    for (const auto& [name, fields] : boxes) {
        click(name);
        for (const char* f : fields)
            EXPECT_TRUE(widget<QWidget>(f).isEnabled()) << f;
        click(name);
        for (const char* f : fields)
            EXPECT_FALSE(widget<QWidget>(f).isEnabled()) << f;
    }
}

TEST_F(ExeclBackupWindowTest, YearPopUpsKeepTheStartBeforeTheEnd)
{
    click("checkBirth");
    choose(popup("endYearPopup"), QStringLiteral("1950"));   // before the start: the start follows
    EXPECT_EQ(popup("startYearPopup").currentText(), "1950");
    choose(popup("startYearPopup"), QStringLiteral("2000"));   // after the end: the end follows
    EXPECT_EQ(popup("endYearPopup").currentText(), "2000");
    choose(popup("startYearPopup"), QStringLiteral("1990"));   // in order: the end stays
    EXPECT_EQ(popup("endYearPopup").currentText(), "2000");
}

TEST_F(ExeclBackupWindowTest, DateFieldsFollowTheDateRule)
{
    click("checkMeasure");
    view::PopDatePicker& start = picker("startDatePicker");
    view::PopDatePicker& end = picker("endDatePicker");
    const auto at = [](int month, int day) { return QDate(2024, month, day); };
    const QDate today = kNoon.date();

    pick(end, QDate(2024, 7, 1));   // in the future: today
    EXPECT_EQ(end.date(), today);
    pick(end, today);   // today is not in the future
    EXPECT_EQ(end.date(), today);
    pick(start, QDate(2024, 5, 1));
    EXPECT_EQ(start.date(), at(5, 1));
    EXPECT_EQ(end.date(), today);

    pick(end, QDate(2024, 4, 20));   // before the start: the start follows
    EXPECT_EQ(end.date(), at(4, 20));
    EXPECT_EQ(start.date(), at(4, 20));

    pick(start, QDate(2024, 5, 2));   // after the end: the end follows
    EXPECT_EQ(start.date(), at(5, 2));
    EXPECT_EQ(end.date(), at(5, 2));

    pick(start, QDate(2024, 8, 9));   // future and after the end: start today, end the day picked
    EXPECT_EQ(start.date(), today);
    EXPECT_EQ(end.date(), at(8, 9));

    start.setDate(QDate(2025, 1, 1));   // a date set from code is not judged
    EXPECT_EQ(start.date(), QDate(2025, 1, 1));
}

// A day is a day in every zone: the fields show today at 05:00 in Seoul (the day before in
// UTC) and in the evening in Los Angeles (the day after in UTC); a day picked in either field
// stays that day; a year typed into the end field keeps the start on or before the end.
TEST_F(ExeclBackupWindowTest, DateFieldsKeepTheDayGivenInEveryZone)
{
    const QDate today(2026, 12, 16);
    const struct {
        const char* zone;
        QTime clock;
    } cases[] = {
        {"Asia/Seoul", QTime(5, 0)},
        {"Europe/Berlin", QTime(0, 30)},
        {"America/Los_Angeles", QTime(21, 0)},
        {"Pacific/Kiritimati", QTime(1, 0)},
        {"UTC", QTime(12, 0)},
    };
    view::PopDatePicker& start = picker("startDatePicker");
    view::PopDatePicker& end = picker("endDatePicker");
    for (const auto& c : cases) {
        TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        FixedClock clock(QDateTime(today, c.clock));
        window().resetFilters();
        click("checkMeasure");
        EXPECT_EQ(start.date(), today) << c.zone;
        EXPECT_EQ(end.date(), today) << c.zone;
        EXPECT_EQ(end.text(), "12/16/2026") << c.zone;

        pick(start, QDate(2024, 5, 1));
        EXPECT_EQ(start.date(), QDate(2024, 5, 1)) << c.zone;
        EXPECT_EQ(end.date(), today) << c.zone;
        pick(end, QDate(2024, 5, 1));
        EXPECT_EQ(start.date(), QDate(2024, 5, 1)) << c.zone;
        EXPECT_EQ(end.date(), QDate(2024, 5, 1)) << c.zone;
        EXPECT_EQ(start.text(), "5/1/2024") << c.zone;
        pick(end, today);   // today is not in the future
        EXPECT_EQ(end.date(), today) << c.zone;

        // The end's year typed over: before the start, so the start follows.
        window().resetFilters();
        click("checkMeasure");
        end.setFocus();
        end.setSelectedSection(QDateTimeEdit::YearSection);
        for (const QChar digit : QStringLiteral("2024")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key(digit.unicode()), Qt::NoModifier, QString(digit));
            QApplication::sendEvent(&end, &press);
        }
        EXPECT_EQ(end.date(), QDate(2024, 12, 16)) << c.zone;
        EXPECT_EQ(start.date(), QDate(2024, 12, 16)) << c.zone;
        EXPECT_LE(start.date(), end.date()) << c.zone;
        saveScreenshot(window(), QStringLiteral("excel_backup_dates_") + QString::fromLatin1(c.zone).replace(u'/', u'-'));
    }
}

// The search's days are the local days, from their 00:00:00 to their 23:59:59, also on the
// days the clocks change: the people measured in the first and in the last second of the day
// are found, those a second outside it are not.
TEST_F(ExeclBackupWindowTest, TheMeasurementDaysSearchTheWholeLocalDay)
{
    const auto utc = [](int year, int month, int day, int hour, int minute, int second) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
    };
    const struct {
        const char* zone;
        QDate day;
        QDateTime before, first, last, after;
    } cases[] = {
        {"Asia/Seoul", QDate(2024, 5, 1), utc(2024, 4, 30, 14, 59, 59), utc(2024, 4, 30, 15, 0, 0),
         utc(2024, 5, 1, 14, 59, 59), utc(2024, 5, 1, 15, 0, 0)},
        {"Europe/Berlin", QDate(2024, 3, 31), utc(2024, 3, 30, 22, 59, 59), utc(2024, 3, 30, 23, 0, 0),
         utc(2024, 3, 31, 21, 59, 59), utc(2024, 3, 31, 22, 0, 0)},
        {"Europe/Berlin", QDate(2024, 10, 27), utc(2024, 10, 26, 21, 59, 59), utc(2024, 10, 26, 22, 0, 0),
         utc(2024, 10, 27, 22, 59, 59), utc(2024, 10, 27, 23, 0, 0)},
        {"America/Los_Angeles", QDate(2024, 3, 10), utc(2024, 3, 10, 7, 59, 59), utc(2024, 3, 10, 8, 0, 0),
         utc(2024, 3, 11, 6, 59, 59), utc(2024, 3, 11, 7, 0, 0)},
    };
    FixedClock clock(QDateTime(QDate(2024, 12, 1), QTime(12, 0), Qt::UTC));   // every day is past
    window();
    click("checkMeasure");
    for (const auto& c : cases) {
        TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        const QString day = QString::fromLatin1(c.zone) + c.day.toString(QStringLiteral(" MMdd "));
        const std::pair<const char*, QDateTime> measured[] = {
            {"before", c.before}, {"first", c.first}, {"last", c.last}, {"after", c.after}};
        for (const auto& [what, time] : measured) {
            const std::int64_t number = storePerson(day + QLatin1String(what), QStringLiteral("P"), GanderType::Male, 1980);
            ConsoleCapture quiet;
            people->updateSaveTime(number, time.toLocalTime());
        }
        pick(startDatePicker(), c.day);
        pick(endDatePicker(), c.day);
        ASSERT_EQ(startDatePicker().date(), c.day) << c.zone;
        ASSERT_EQ(endDatePicker().date(), c.day) << c.zone;
        EXPECT_EQ(search(), (QStringList{day + "first", day + "last"})) << c.zone;
        EXPECT_EQ(cell(0, 4), resultDayText(c.day, LanguageType::ENGLISH)) << c.zone;
        EXPECT_EQ(cell(1, 4), resultDayText(c.day, LanguageType::ENGLISH)) << c.zone;
    }
}

TEST_F(ExeclBackupWindowTest, SelectAllNoneAndOK)
{
    storePeople();
    search();
    click("btnAllSelect");
    EXPECT_EQ(table().selectionModel()->selectedRows().size(), 4);
    click("btnSelectCancel");
    EXPECT_TRUE(table().selectionModel()->selectedRows().isEmpty());
    click("btnOK");
    EXPECT_FALSE(window().isVisible());
}

TEST_F(ExeclBackupWindowTest, EveryOpeningStartsFromTheResetState)
{
    storePeople();
    WindowLinks links;
    links.registerLink(QStringLiteral("segueExeclView"),
                       [this](QWidget* owner) { return new ExeclBackupViewController(backupServices(), owner); });
    QWidget owner;
    auto* opened = qobject_cast<ExeclBackupViewController*>(links.perform(QStringLiteral("segueExeclView"), &owner));
    ASSERT_NE(opened, nullptr);
    opened->findChild<QAbstractButton*>(QStringLiteral("checkGender"))->click();
    opened->findChild<QAbstractButton*>(QStringLiteral("btnSearch"))->click();
    EXPECT_EQ(opened->userInfos().size(), 1u);
    // A second perform raises the open window and keeps what it shows.
    EXPECT_EQ(links.perform(QStringLiteral("segueExeclView"), &owner), opened);
    EXPECT_EQ(opened->userInfos().size(), 1u);

    opened->hide();
    opened->show();   // shown again: reset
    EXPECT_TRUE(opened->userInfos().empty());
    EXPECT_FALSE(opened->findChild<QCheckBox*>(QStringLiteral("checkGender"))->isChecked());

    opened->findChild<QAbstractButton*>(QStringLiteral("btnSearch"))->click();
    opened->findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(links.openWindow(QStringLiteral("segueExeclView")), nullptr);
    auto* again = qobject_cast<ExeclBackupViewController*>(links.perform(QStringLiteral("segueExeclView"), &owner));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->userInfos().empty());
    again->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ExeclBackupWindowTest, Screenshots)
{
    storePeople();
    for (const auto& [code, setting] : {std::pair{QStringLiteral("en"), LanguageType::ENGLISH},
                                        std::pair{QStringLiteral("ko"), LanguageType::KOREAN}}) {
        setLanguage(code, setting);
        ExeclBackupViewController w(backupServices());
        w.show();
        w.findChild<QAbstractButton*>(QStringLiteral("btnSearch"))->click();
        w.findChild<QAbstractButton*>(QStringLiteral("checkMeasure"))->click();
        w.findChild<QTableView*>(QStringLiteral("userTableView"))->selectRow(1);
        EXPECT_EQ(w.grab().size(), w.size());
        saveScreenshot(w, QStringLiteral("excel_backup_") + code);
    }
}

} // namespace
} // namespace tessarin::testing
