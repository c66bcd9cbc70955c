// The people screen driven as the operator does: the pop-ups by language, the live search
// field by field and together, the edits carried into the selected person and the flag.
#include "InterfaceLanguage.h"
#include "NameCells.h"
#include "NameForms.h"
#include "NamedImage.h"
#include "PeopleScreenFixture.h"
#include "PeopleTableModel.h"
#include "TimeZoneScope.h"
#include "WideTips.h"
#include "WidgetScreenshot.h"

#include <QWheelEvent>

namespace tessarin::testing {
namespace {

QStringList titles(const QComboBox& box)
{
    QStringList list;
    for (int i = 0; i < box.count(); ++i)
        list << box.itemText(i);
    return list;
}

class UserInfoScreen : public PeopleScreenTest {
protected:
    void storeFour()
    {
        kim = store(QStringLiteral("K100"), QStringLiteral("Kim"), GanderType::Male, 1980, 3, 5);
        kang = store(QStringLiteral("K200"), QStringLiteral("Kang"), GanderType::Female, 1975, 3, 20);
        park = store(QStringLiteral("P300"), QStringLiteral("Park"), GanderType::Male, 1980, 11, 5);
        lee = store(QStringLiteral("50%"), QStringLiteral("Lee_J"), GanderType::Female, 1990, 1, 1);
    }
    std::int64_t kim = -1, kang = -1, park = -1, lee = -1;
};

TEST_F(UserInfoScreen, PopupsHoldTheListsOfTheLanguageSetting)
{
    screen();
    EXPECT_EQ(popup(0).count(), 13);
    EXPECT_EQ(popup(0).itemText(0), text("arr_month"));
    EXPECT_EQ(popup(0).itemText(3), QStringLiteral("Mar"));
    EXPECT_EQ(popup(1).count(), 32);
    EXPECT_EQ(popup(1).itemText(0), text("arr_day"));
    EXPECT_EQ(popup(2).count(), 107);
    EXPECT_EQ(popup(2).itemText(0), text("arr_year"));
    EXPECT_EQ(popup(2).itemText(1), QStringLiteral("1914"));
    EXPECT_EQ(popup(2).itemText(106), QStringLiteral("2019"));

    setInterfaceLanguage(QStringLiteral("de"), LanguageType::GERMANY);
    comeBack();
    EXPECT_EQ(titles(popup(0)).mid(1, 2), (QStringList{"01", "02"}));
    EXPECT_EQ(popup(1).itemText(0), QStringLiteral("Monat"));
    EXPECT_EQ(popup(1).itemText(3), QStringLiteral("März"));
    EXPECT_EQ(popup(2).itemText(1), QStringLiteral("1914"));

    setInterfaceLanguage(QStringLiteral("ja"), LanguageType::JAPANESE);
    comeBack();
    EXPECT_EQ(popup(0).itemText(0), QStringLiteral("年"));
    EXPECT_EQ(popup(0).itemText(67), QStringLiteral("1980"));
    EXPECT_EQ(titles(popup(1)).mid(0, 3), (QStringList{"月", "01", "02"}));
    EXPECT_EQ(popup(2).count(), 32);
    for (int position = 0; position < 3; ++position)
        EXPECT_EQ(popup(position).currentIndex(), 0);
}

TEST_F(UserInfoScreen, SearchFieldsOneByOneAndTogether)
{
    storeFour();
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "K200", "P300", "50%"}));

    type(idField(), QStringLiteral("k"));   // ASCII letters match in either case
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "K200"}));
    type(idField(), QStringLiteral("1"));
    EXPECT_EQ(listedIDs(), (QStringList{"K100"}));
    erase(idField(), 2);
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "K200", "P300", "50%"}));

    type(nameField(), QStringLiteral("ka"));
    EXPECT_EQ(listedIDs(), (QStringList{"K200"}));
    erase(nameField(), 2);

    clickRadio("maleRadio");
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "P300"}));
    clickRadio("femaleRadio");
    EXPECT_EQ(listedIDs(), (QStringList{"K200", "50%"}));
    clickRadio("allRadio");
    EXPECT_EQ(listedIDs().size(), 4);

    choose(popup(0), QStringLiteral("Mar"));
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "K200"}));
    choose(popup(1), QStringLiteral("05"));
    EXPECT_EQ(listedIDs(), (QStringList{"K100"}));
    choose(popup(0), text("arr_month"));
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "P300"}));
    choose(popup(2), QStringLiteral("1980"));
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "P300"}));
    choose(popup(1), text("arr_day"));
    choose(popup(2), text("arr_year"));   // the placeholders filter nothing
    EXPECT_EQ(listedIDs().size(), 4);

    // Together: ID prefix, gender and month.
    type(idField(), QStringLiteral("K"));
    clickRadio("maleRadio");
    choose(popup(0), QStringLiteral("Mar"));
    EXPECT_EQ(listedIDs(), (QStringList{"K100"}));
    EXPECT_FALSE(screen().isUpdate());
    EXPECT_EQ(state->selectedUserInfo, nullptr);
}

TEST_F(UserInfoScreen, WildcardsTypedIntoTheFieldsActAsTheStoreDefinesThem)
{
    storeFour();
    // "%" is any run of characters and "_" any one character; nothing else happens to the query.
    type(idField(), QStringLiteral("%"));
    EXPECT_EQ(listedIDs().size(), 4);
    retype(idField(), QStringLiteral("_2"));
    EXPECT_EQ(listedIDs(), (QStringList{"K200"}));
    retype(idField(), QStringLiteral("50%"));
    EXPECT_EQ(listedIDs(), (QStringList{"50%"}));
    erase(idField(), 3);
    type(nameField(), QStringLiteral("Lee_"));
    EXPECT_EQ(listedIDs(), (QStringList{"50%"}));
    retype(nameField(), QStringLiteral("K_m"));
    EXPECT_EQ(listedIDs(), (QStringList{"K100"}));
    retype(nameField(), QStringLiteral("x' OR '1'='1"));
    EXPECT_TRUE(listedIDs().isEmpty());
    EXPECT_EQ(users().getAllUsers()->size(), 4u);
}

TEST_F(UserInfoScreen, GermanOrderReadsDayFirstAndMonthByName)
{
    storeFour();
    setInterfaceLanguage(QStringLiteral("de"), LanguageType::GERMANY);
    comeBack();
    choose(popup(0), QStringLiteral("05"));
    EXPECT_EQ(listedIDs(), (QStringList{"K100", "P300"}));
    choose(popup(1), QStringLiteral("März"));
    EXPECT_EQ(listedIDs(), (QStringList{"K100"}));
    EXPECT_EQ(cell(0, 3), QStringLiteral("05-März-1980"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("Männlich"));
}

TEST_F(UserInfoScreen, CellsShowIDNameGenderAndBirthDate)
{
    storeFour();
    screen();
    EXPECT_EQ(table().model()->columnCount(), 4);
    EXPECT_EQ(cell(0, 0), QStringLiteral("K100"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Kim"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("Male"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("Mar-05-1980"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("Female"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("Mar-20-1975"));
    state->setInfo->languageSet = LanguageType::KOREAN;
    EXPECT_EQ(cell(1, 3), QStringLiteral("1975-03-20"));
}

// Each name stored composed and stored decomposed is listed by the start of either form typed
// into the name field; "%" and "_" typed there stay wildcards, and ASCII letters match in
// either case.
TEST_F(UserInfoScreen, TheNameFieldFindsANameByTheStartOfEitherForm)
{
    for (const auto& name : kNameForms) {
        store(QStringLiteral("C-") + name.what, name.composed, GanderType::Female, 1980, 1, 1);
        store(QStringLiteral("D-") + name.what, name.decomposed(), GanderType::Female, 1980, 1, 1);
    }
    for (const auto& name : kNameForms) {
        const QStringList both{QStringLiteral("C-") + name.what, QStringLiteral("D-") + name.what};
        for (const QString& typed : {name.start(), name.decomposedStart()}) {
            SCOPED_TRACE(std::string(name.what) + (typed == name.start() ? ", composed" : ", decomposed"));
            retype(nameField(), typed);
            EXPECT_EQ(listedIDs(), both);
        }
    }
    const QStringList spanish{QStringLiteral("C-Spanish"), QStringLiteral("D-Spanish")};
    retype(nameField(), QStringLiteral("mAR_a%Co\u0301rdoba"));
    EXPECT_EQ(listedIDs(), spanish);
}

// A 40-syllable Hangul name in three words and a Spanish double name, both typed decomposed
// (conjoining jamo, separate accent marks), beside one that fits, in Korean and in German: each
// on one line of its cell, a long one cut by character and ended with "…", and the whole name,
// composed, as its tool tip.
TEST_F(UserInfoScreen, EachNameShowsOnOneLineWholeOrEndedWithAnEllipsisAndWholeInItsToolTip)
{
    const QString names[] = {
        QStringLiteral("남궁 삹떧아햨민서하윤지우서연하은수아지민예 채원다은소율가은도윤시우주원하준은우건"),
        QStringLiteral("María del Carmen Fernández de Córdoba y Figueroa de la Cerda"),
        QStringLiteral("𠮷野 花子"),
    };
    for (const QString& name : names)
        store(QStringLiteral("N-%1").arg(&name - names), name.normalized(QString::NormalizationForm_D),
              GanderType::Female, 1980, 3, 5);
    InterfaceLanguage language;
    for (const auto& [code, setting] : {std::pair{QStringLiteral("ko"), LanguageType::KOREAN},
                                        std::pair{QStringLiteral("de"), LanguageType::GERMANY}}) {
        SCOPED_TRACE(code.toStdString());
        setInterfaceLanguage(code, setting);
        InterfaceLanguage::use(code);
        comeBack();
        QApplication::processEvents();
        const QStringList shown = expectNamesOnOneLine(table(), kPeopleNameColumn, names);
        ASSERT_EQ(shown.size(), 3);
        EXPECT_TRUE(shown[0].endsWith(QChar(0x2026))) << shown[0].toStdString();
        EXPECT_TRUE(shown[1].endsWith(QChar(0x2026))) << shown[1].toStdString();
        saveScreenshot(screen(), QStringLiteral("people-long-names-") + code);
        // The tool tip over the Hangul name, as the mouse resting there shows it.
        const QRect hangulCell = table().visualRect(table().model()->index(0, kPeopleNameColumn));
        EXPECT_EQ(shownToolTip(table(), hangulCell.center()), names[0]);
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->inherits("QTipLabel") && shown->isVisible())
                saveScreenshot(*shown, QStringLiteral("people-long-names-tooltip-") + code);
        QToolTip::hideText();
    }
}

// Names that 80 letters a line take past an 800-pixel screen, and names that fit one line of a
// tip (WideTips.h): with the screen on an 800 x 600 and on a 1600 x 1000 display, in each
// language's tip font, the tool tip over each wide name stands inside the display and draws the
// whole name; one that fits one line keeps the one-line tip it had.
TEST_F(UserInfoScreen, TheToolTipOfAWideNameStandsWholeOnTheDisplay)
{
    const QStringList names = tipTestNames();
    for (const QString& name : names)
        store(QStringLiteral("W-%1").arg(names.indexOf(name)), name, GanderType::Female, 1980, 3, 5);
    comeBack();
    QApplication::processEvents();
    expectNameTipsOnEveryScreen([&](const QString& name) {
        const QModelIndex cell = table().model()->index(int(names.indexOf(name)), kPeopleNameColumn);
        return ShownName{*table().viewport(), table().visualRect(cell)};
    });
}

// Names that look like markup: each cell and the tool tip over it draw the name as typed,
// composed; nothing in it is read as markup, and no image it names is loaded.
TEST_F(UserInfoScreen, ANameThatLooksLikeMarkupIsDrawnAsTypedInItsCellAndToolTip)
{
    for (const MarkupName& name : kMarkupNames)
        store(QStringLiteral("M-%1").arg(&name - kMarkupNames.data()), name.typed, GanderType::Female, 1980, 3, 5);
    comeBack();
    QApplication::processEvents();
    ASSERT_EQ(cell(0, 0), QStringLiteral("M-0"));
    expectMarkupNamesDrawnAsTyped(table(), kPeopleNameColumn, kMarkupNames);
}

TEST_F(UserInfoScreen, SelectingRowAThenRowBLeavesAUnchanged)
{
    storeFour();
    clickRow(0);
    const std::shared_ptr<UserInfo> a = state->selectedUserInfo;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->strID, QStringLiteral("K100"));
    EXPECT_EQ(a, screen().userInfos()[0]);   // the row's own object
    EXPECT_EQ(idField().text(), QStringLiteral("K100"));
    EXPECT_EQ(nameField().text(), QStringLiteral("Kim"));
    EXPECT_TRUE(widget<QRadioButton>("maleRadio").isChecked());
    EXPECT_EQ(popup(0).currentText(), QStringLiteral("Mar"));
    EXPECT_EQ(popup(1).currentText(), QStringLiteral("05"));
    EXPECT_EQ(popup(2).currentIndex(), 67);
    EXPECT_EQ(popup(2).currentText(), QStringLiteral("1980"));
    EXPECT_TRUE(button("btnUpdate").isEnabled());
    EXPECT_TRUE(button("btnDelete").isEnabled());
    EXPECT_FALSE(button("btnResult").isEnabled());   // no measurement
    EXPECT_TRUE(state->selectedResults.empty());

    clickRow(1);
    EXPECT_EQ(state->selectedUserInfo->strID, QStringLiteral("K200"));
    EXPECT_TRUE(widget<QRadioButton>("femaleRadio").isChecked());
    EXPECT_EQ(popup(1).currentText(), QStringLiteral("20"));
    EXPECT_EQ(popup(2).currentText(), QStringLiteral("1975"));
    EXPECT_EQ(a->strID, QStringLiteral("K100"));
    EXPECT_EQ(a->strName, QStringLiteral("Kim"));
    EXPECT_EQ(a->genderType, GanderType::Male);
    EXPECT_EQ((std::array{a->yearBirth, a->monthBirth, a->dayBirth}), (std::array<std::int64_t, 3>{1980, 3, 5}));
    EXPECT_FALSE(screen().isUpdate());
    // The gender radio shown for a row is not a search choice.
    EXPECT_EQ(screen().setGander(), GanderType::All);

    clickTableBelowTheRows();
    EXPECT_EQ(state->selectedUserInfo->strID, QStringLiteral("K200"));
    EXPECT_EQ(idField().text(), QStringLiteral("K200"));
}

TEST_F(UserInfoScreen, EditsGoIntoTheSelectedPersonAndDriveTheFlag)
{
    storeFour();
    clickRow(0);
    const std::shared_ptr<UserInfo> person = state->selectedUserInfo;
    type(nameField(), QStringLiteral("a"));
    EXPECT_TRUE(screen().isUpdate());
    EXPECT_EQ(person->strName, QStringLiteral("Kima"));
    EXPECT_EQ(users().findUserByID(QStringLiteral("K100")).user->strName, QStringLiteral("Kim"));   // not saved

    // The radio of the gender the person already has clears the flag, the name edit stays.
    clickRadio("maleRadio");
    EXPECT_FALSE(screen().isUpdate());
    EXPECT_EQ(person->strName, QStringLiteral("Kima"));

    clickRadio("femaleRadio");
    EXPECT_TRUE(screen().isUpdate());
    EXPECT_EQ(person->genderType, GanderType::Female);
    clickRadio("allRadio");
    EXPECT_EQ(person->genderType, GanderType::All);
    clickRadio("allRadio");
    EXPECT_FALSE(screen().isUpdate());   // nothing differs any more

    choose(popup(2), QStringLiteral("1981"));
    EXPECT_TRUE(screen().isUpdate());
    EXPECT_EQ(person->yearBirth, 1981);
    choose(popup(2), text("arr_year"));
    EXPECT_EQ(person->yearBirth, 0);
    choose(popup(2), text("arr_year"));
    EXPECT_FALSE(screen().isUpdate());

    // The form is compared with the person object, which holds "Kima": erasing the
    // keystroke is one more edit.
    erase(nameField(), 1);
    EXPECT_TRUE(screen().isUpdate());
    EXPECT_EQ(person->strName, QStringLiteral("Kim"));
}

TEST_F(UserInfoScreen, WithNobodySelectedTypingOnlySearches)
{
    storeFour();
    type(nameField(), QStringLiteral("P"));
    EXPECT_FALSE(screen().isUpdate());
    EXPECT_EQ(state->selectedUserInfo, nullptr);
    EXPECT_EQ(listedIDs(), (QStringList{"P300"}));
}

// Birthdays on days these zones skipped (Kiritimati moved to UTC+14 at the end of 1994,
// Samoa crossed the date line at the end of 2011) show as those days, as they do elsewhere.
TEST_F(UserInfoScreen, ABirthDayTheZoneSkippedShowsInTheTable)
{
    const struct {
        const char* zone;
        int year, month, day;
        const char* shown;
    } cases[] = {
        {"Pacific/Kiritimati", 1994, 12, 31, "Dec-31-1994"},
        {"Pacific/Apia", 2011, 12, 30, "Dec-30-2011"},
        {"Europe/Berlin", 1994, 12, 31, "Dec-31-1994"},
    };
    for (const auto& c : cases) {
        TimeZoneScope zone(c.zone);
        ASSERT_TRUE(zone.active()) << zone.missing();
        const QString id = QString::fromLatin1(c.zone);
        store(id, QStringLiteral("Born"), GanderType::Male, c.year, c.month, c.day);
        comeBack();
        const int row = int(listedIDs().indexOf(id));
        ASSERT_GE(row, 0) << c.zone;
        EXPECT_EQ(cell(row, 3), QLatin1String(c.shown)) << c.zone;
    }
}

TEST_F(UserInfoScreen, EveryShowingStartsWithoutASelection)
{
    storeFour();
    addMeasurement(kim, MeasureMode::APGMode, QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
    clickRow(0);
    type(nameField(), QStringLiteral("x"));
    EXPECT_TRUE(button("btnResult").isEnabled());
    state->selectedResultIndex = 3;

    comeBack();
    EXPECT_EQ(state->selectedUserInfo, nullptr);
    EXPECT_FALSE(screen().isUpdate());
    EXPECT_EQ(state->selectedResultIndex, 0);
    for (const char* name : {"btnUpdate", "btnResult", "btnDelete"})
        EXPECT_FALSE(button(name).isEnabled()) << name;
    EXPECT_TRUE(button("btnBack").isEnabled());
    EXPECT_TRUE(button("btnNext").isEnabled());
    EXPECT_TRUE(idField().text().isEmpty());
    EXPECT_TRUE(nameField().text().isEmpty());
    EXPECT_TRUE(widget<QRadioButton>("allRadio").isChecked());
    EXPECT_EQ(listedIDs().size(), 4);
}

TEST_F(UserInfoScreen, EveryLanguageHasTheBackgroundAndTheTenButtonImages)
{
    for (const QString code : {"ko", "en", "zh-Hans", "ja", "de"}) {
        Localize::setCurrentLanguage(code);
        EXPECT_FALSE(view::imagePath(text("member_page")).isEmpty()) << code.toStdString();
        comeBack();
        for (const char* name : {"btnUpdate", "btnResult", "btnDelete", "btnBack", "btnNext"}) {
            EXPECT_FALSE(button(name).originalBackgroundImage().isNull()) << code.toStdString() << " " << name;
            EXPECT_FALSE(button(name).hoverBackgroundImage().isNull()) << code.toStdString() << " " << name;
        }
    }
}

// The keyboard and the wheel reach the same handlers as the mouse: a pop-up changed by a key
// or the wheel and a radio pressed with the space bar are edits of the selected person, and an arrow key in the
// table chooses the next row without touching the one before.
TEST_F(UserInfoScreen, KeysAndTheWheelEditAsTheMouseDoes)
{
    const auto press = [](QWidget& target, int key) {
        target.setFocus();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&target, &up);
    };
    storeFour();
    clickRow(0);
    const std::shared_ptr<UserInfo> kimRow = state->selectedUserInfo;
    press(table(), Qt::Key_Down);
    const std::shared_ptr<UserInfo> person = state->selectedUserInfo;
    ASSERT_EQ(person->strID, QStringLiteral("K200"));
    EXPECT_EQ(nameField().text(), QStringLiteral("Kang"));
    EXPECT_EQ(kimRow->strName, QStringLiteral("Kim"));
    EXPECT_EQ((std::array{kimRow->yearBirth, kimRow->monthBirth, kimRow->dayBirth}),
              (std::array<std::int64_t, 3>{1980, 3, 5}));

    press(popup(0), Qt::Key_Down);   // month: Mar -> Apr
    EXPECT_EQ(popup(0).currentText(), QStringLiteral("Apr"));
    EXPECT_EQ(person->monthBirth, 4);
    EXPECT_TRUE(screen().isUpdate());
    press(popup(0), Qt::Key_Up);     // back to March: the object held April, so one more edit
    EXPECT_EQ(person->monthBirth, 3);
    EXPECT_TRUE(screen().isUpdate());

    QComboBox& years = popup(2);
    const QPointF centre(years.width() / 2.0, years.height() / 2.0);
    QWheelEvent wheel(centre, years.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&years, &wheel);
    ASSERT_NE(years.currentText(), QStringLiteral("1975"));
    EXPECT_EQ(person->yearBirth, years.currentText().toLongLong());
    EXPECT_TRUE(screen().isUpdate());

    press(widget<QRadioButton>("maleRadio"), Qt::Key_Space);
    EXPECT_TRUE(widget<QRadioButton>("maleRadio").isChecked());
    EXPECT_EQ(person->genderType, GanderType::Male);
    EXPECT_TRUE(screen().isUpdate());
    EXPECT_EQ(users().findUserByID(QStringLiteral("K200")).user->genderType, GanderType::Female);   // nothing saved
}

// The year list is made when the screen is shown; a row chosen after the calendar year has
// turned must still show (and so keep) the person's own birth year.
TEST_F(UserInfoScreen, AYearTurnedSinceShowingKeepsTheBirthYear)
{
    storeFour();
    ASSERT_EQ(popup(2).itemText(1), QStringLiteral("1914"));   // shown in 2024
    Clock::setFixedNow(QDateTime(QDate(2025, 1, 1), QTime(0, 0, 5)));
    clickRow(0);
    EXPECT_EQ(popup(2).currentText(), QStringLiteral("1980"));
    choose(popup(0), QStringLiteral("Apr"));
    EXPECT_EQ(state->selectedUserInfo->yearBirth, 1980);
    EXPECT_EQ(state->selectedUserInfo->monthBirth, 4);

    comeBack();   // shown again: the list now runs from 1915
    EXPECT_EQ(popup(2).itemText(1), QStringLiteral("1915"));
    clickRow(0);
    EXPECT_EQ(popup(2).currentIndex(), 66);
    EXPECT_EQ(popup(2).currentText(), QStringLiteral("1980"));
}

TEST_F(UserInfoScreen, BackReturnsToTheMainScreenAndKeepsTheForm)
{
    storeFour();
    clickRow(2);
    clickButton("btnBack");
    EXPECT_EQ(selectedTabs, (QStringList{"mainTab"}));
    EXPECT_EQ(state->selectedUserInfo->strID, QStringLiteral("P300"));
    EXPECT_EQ(idField().text(), QStringLiteral("P300"));
}

TEST_F(UserInfoScreen, Screenshots)
{
    storeFour();
    clickRow(1);
    QApplication::processEvents();   // the layout follows the titles set on appearing
    saveScreenshot(screen(), QStringLiteral("people-en"));

    setInterfaceLanguage(QStringLiteral("ja"), LanguageType::JAPANESE);
    comeBack();
    clickRow(0);
    QApplication::processEvents();
    saveScreenshot(screen(), QStringLiteral("people-ja"));
    EXPECT_EQ(widget<QRadioButton>("maleRadio").text(), QStringLiteral("男性"));
}

} // namespace
} // namespace tessarin::testing
