/*
 * Drives a PopDatePicker placed beside a plain line edit in a shown window, sending focus changes,
 * clicks and key presses as the operator would. The fixture records each date reported through
 * dateEdited, so tests can tell operator edits from dates set by code. The pop-over opens on focus
 * or a click and closes when focus leaves or the window hides. Operator dates from the calendar or
 * from the day section's arrow keys pass the validation hook and are mirrored between field and
 * calendar. A last test checks popoverGeometry placement on a fixed screen rectangle with no
 * widget.
 */
#include "PopDatePicker.h"
#include "PopDatePickerController.h"
#include "TimeZoneScope.h"
#include "WidgetScreenshot.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <vector>

using tessarin::view::PopDatePicker;

namespace {

class DatePicker : public ::testing::Test {
protected:
    // The picker starts on 2026-12-10. The focus is then moved to the other field, so each test
    // begins with the pop-over closed. The dateEdited connection is made last, so nothing from
    // setup lands in edits.
    void SetUp() override
    {
        auto* layout = new QHBoxLayout(&window);
        other = new QLineEdit(&window);
        picker = new PopDatePicker(&window);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setDate(QDate(2026, 12, 10));
        layout->addWidget(other);
        layout->addWidget(picker);
        window.resize(400, 60);
        window.show();
        focusOther();
        QObject::connect(picker, &PopDatePicker::dateEdited, [this](const QDate& kept) { edits.push_back(kept); });
    }

    // The offscreen platform deactivates the window when another top-level window (the
    // pop-over) hides; a window manager keeps it active, since the pop-over never takes
    // the focus. Activate it again before moving the focus.
    void activate()
    {
        window.activateWindow();
        QApplication::processEvents();
    }
    // Tab focus reason, as when the operator tabs in. Processing events lets focus handlers open
    // the pop-over before the test asserts.
    void focusPicker()
    {
        activate();
        picker->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void focusOther()
    {
        activate();
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // A press then a release at local (5, 5), with global positions from mapToGlobal. The release
    // carries NoButton as its button state, since no button is held after it.
    void click()
    {
        const QPointF at(5, 5);
        QMouseEvent down(QEvent::MouseButtonPress, at, picker->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, picker->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(picker, &down);
        QApplication::sendEvent(picker, &up);
    }
    // Only the press is sent, so the key takes effect through the picker's key handling.
    void key(Qt::Key which)
    {
        QKeyEvent down(QEvent::KeyPress, which, Qt::NoModifier);
        QApplication::sendEvent(picker, &down);
    }
    // The calendar is reached through the controller the picker exposes.
    QCalendarWidget& calendar() const { return picker->controller().datePicker(); }

    QWidget window;
    QLineEdit* other = nullptr;
    PopDatePicker* picker = nullptr;
    // Dates reported by dateEdited, in order, for the fixture's picker.
    std::vector<QDate> edits;
};

} // namespace

TEST_F(DatePicker, FocusOpensThePopoverAndFocusElsewhereClosesIt)
{
    // Asserting here makes every focus check below fail with a clear reason when the platform
    // gives no active window.
    ASSERT_TRUE(window.isActiveWindow()) << "the offscreen platform did not activate the window";
    EXPECT_FALSE(picker->isPopoverOpen());
    focusPicker();
    EXPECT_TRUE(picker->isPopoverOpen());
    EXPECT_EQ(QApplication::focusWidget(), picker); // the pop-over took no focus
    EXPECT_EQ(calendar().selectedDate(), QDate(2026, 12, 10));
    const Qt::WindowFlags flags = picker->popover().windowFlags();
    // The pop-over must not be a Qt::Popup and must refuse focus. Together these let the field
    // keep the keyboard while the calendar shows.
    EXPECT_NE(flags & Qt::WindowType_Mask, Qt::Popup);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    tessarin::testing::saveScreenshot(picker->popover(), QStringLiteral("date-picker-popover"));

    focusOther();
    EXPECT_FALSE(picker->isPopoverOpen());

    focusPicker();
    EXPECT_TRUE(picker->isPopoverOpen());
    window.hide(); // a hidden field leaves no pop-over behind
    EXPECT_FALSE(picker->isPopoverOpen());
}

TEST_F(DatePicker, ClicksReopenTheClosedPopoverUnlessDisabledOrRefused)
{
    focusPicker();
    // Hiding the pop-over directly leaves the focus in the field, so only the click below can
    // reopen it.
    picker->popover().hide(); // closed while the field keeps the focus
    click();
    EXPECT_TRUE(picker->isPopoverOpen());

    focusOther();
    // A disabled picker ignores the click: no pop-over opens and the date stays unchanged.
    picker->setEnabled(false);
    click();
    EXPECT_FALSE(picker->isPopoverOpen());
    EXPECT_EQ(picker->date(), QDate(2026, 12, 10));

    picker->setEnabled(true);
    // A shouldShowPopover callback that answers false keeps the pop-over shut on both focus and
    // click.
    picker->setShouldShowPopover([] { return false; });
    focusPicker();
    click();
    EXPECT_FALSE(picker->isPopoverOpen());
}

TEST_F(DatePicker, CalendarAndFieldFollowEachOther)
{
    focusPicker();
    // Selecting a day in the calendar sets the field and reports exactly one edit.
    calendar().setSelectedDate(QDate(2026, 12, 3)); // a day picked in the calendar
    EXPECT_EQ(picker->date(), QDate(2026, 12, 3));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], QDate(2026, 12, 3));

    key(Qt::Key_End);  // the day section
    key(Qt::Key_Up);   // the operator steps the day
    EXPECT_EQ(picker->date(), QDate(2026, 12, 4));
    EXPECT_EQ(calendar().selectedDate(), QDate(2026, 12, 4));
    EXPECT_EQ(edits.size(), 2u);

    picker->setDate(QDate(2025, 1, 1)); // from code: followed, but no edit reported
    EXPECT_EQ(calendar().selectedDate(), QDate(2025, 1, 1));
    EXPECT_EQ(edits.size(), 2u);
}

TEST_F(DatePicker, EveryOperatorDatePassesTheValidationHook)
{
    const QDate today(2026, 12, 15);
    std::vector<QDate> proposed;
    // The hook gets the picker and the proposed date and answers with the date to keep. The 20th
    // is clamped to the 15th. Stepping up from the 15th proposes the 16th, which is clamped back,
    // and the hook sees only these two proposals.
    picker->setValidateProposedDate([&](PopDatePicker& from, const QDate& date) {
        EXPECT_EQ(&from, picker);
        proposed.push_back(date);
        return date > today ? today : date; // no future dates
    });
    focusPicker();
    calendar().setSelectedDate(QDate(2026, 12, 20));
    EXPECT_EQ(picker->date(), today);
    EXPECT_EQ(calendar().selectedDate(), today);

    key(Qt::Key_End);
    key(Qt::Key_Up);
    EXPECT_EQ(picker->date(), today);
    EXPECT_EQ(proposed, (std::vector<QDate>{QDate(2026, 12, 20), QDate(2026, 12, 16)}));
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits.back(), today);

    picker->setDate(QDate(2027, 1, 1)); // code is not validated
    EXPECT_EQ(proposed.size(), 2u);

    // A hook that answers with no date keeps the proposal.
    picker->setValidateProposedDate([](PopDatePicker&, const QDate&) { return QDate(); });
    calendar().setSelectedDate(QDate(2026, 11, 2));
    EXPECT_EQ(picker->date(), QDate(2026, 11, 2));
}

// A day is a day: picked, typed, judged or set from code, the field keeps and shows the same
// day in every zone, east and west of UTC and on the days the clocks change.
TEST_F(DatePicker, TheDayGivenIsTheDayKeptAndShownInEveryZone)
{
    // The zones lie on both sides of UTC, and Kiritimati is far east of it. Three of the days are
    // days on which Europe or the US change their clocks.
    const char* zones[] = {"UTC", "Asia/Seoul", "Pacific/Kiritimati", "Europe/Berlin", "America/Los_Angeles"};
    const QDate days[] = {QDate(2024, 5, 1), QDate(2024, 3, 31), QDate(2024, 10, 27), QDate(2024, 3, 10)};
    for (const char* name : zones) {
        // TimeZoneScope switches the process zone for this scope. When the zone is not available,
        // active() is false and missing() gives the reason.
        tessarin::testing::TimeZoneScope zone(name);
        ASSERT_TRUE(zone.active()) << zone.missing();
        for (const QDate& day : days) {
            std::vector<QDate> judged;
            picker->setValidateProposedDate([&](PopDatePicker&, const QDate& proposed) {
                judged.push_back(proposed);
                return day;   // whatever was proposed, the rule answers with this day
            });
            edits.clear();
            focusPicker();
            // Three days after the target is proposed, and the hook answers with the target
            // itself. The field, its text, the calendar and the single edit must then all show the
            // target.
            calendar().setSelectedDate(day.addDays(3));
            EXPECT_EQ(judged, std::vector<QDate>{day.addDays(3)}) << name;
            EXPECT_EQ(picker->date(), day) << name;
            EXPECT_EQ(picker->text(), day.toString(QStringLiteral("yyyy-MM-dd"))) << name;
            EXPECT_EQ(calendar().selectedDate(), day) << name;
            EXPECT_EQ(edits, std::vector<QDate>{day}) << name;

            // An empty hook stops validation, so the arrow step below sets the day directly.
            picker->setValidateProposedDate({});
            const bool fromBelow = day.day() > 1;   // the day section steps within its month
            // The field starts one day beside the target, then one arrow key steps onto it. On the
            // first of a month it steps down from the 2nd, because stepping up from the last day
            // before would not cross into the next month.
            picker->setDate(day.addDays(fromBelow ? -1 : 1));
            key(Qt::Key_End);   // the day section
            key(fromBelow ? Qt::Key_Up : Qt::Key_Down);
            EXPECT_EQ(picker->date(), day) << name;
            EXPECT_EQ(picker->text(), day.toString(QStringLiteral("yyyy-MM-dd"))) << name;
            // Leaving the field closes the pop-over, so the next day's focusPicker opens it again.
            focusOther();
        }
    }
}

TEST_F(DatePicker, CalendarTakesTheFieldsLocaleAtEachOpening)
{
    picker->setLocale(QLocale(QLocale::German, QLocale::Germany));
    focusPicker();
    EXPECT_EQ(calendar().locale().language(), QLocale::German);
    picker->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    // Changing the locale while the pop-over is open leaves the calendar's locale as it was.
    EXPECT_EQ(calendar().locale().language(), QLocale::German);
    focusOther();
    focusPicker();
    EXPECT_EQ(calendar().locale().language(), QLocale::Korean);
}

TEST(PopoverGeometry, PrefersItsEdgeAndFlipsOrClampsToStayOnScreen)
{
    using Edge = PopDatePicker::PopoverEdge;
    // Field {100, 300, 120, 30}: MaxX sets x = 220 and centres y at 315 - 90 = 225, while MinY
    // sets y = 330 and centres x at 160 - 100 = 60. A right edge of 850 + 120 + 200 = 1170 exceeds
    // 1000, so the pop-over flips left to 650. A bottom of 730 + 180 = 910 exceeds 800, so it
    // flips above to 520. A centred x of 30 - 100 = -70 is clamped to 0.
    const QRect screen(0, 0, 1000, 800);
    const QSize size(200, 180);
    struct Case {
        const char* name;
        QRect field;
        Edge edge;
        QRect expected;
    };
    const Case cases[] = {
        {"right of the field", {100, 300, 120, 30}, Edge::MaxX, {220, 225, 200, 180}},
        {"left of the field", {300, 300, 120, 30}, Edge::MinX, {100, 225, 200, 180}},
        {"below the field", {100, 300, 120, 30}, Edge::MinY, {60, 330, 200, 180}},
        {"above the field", {100, 300, 120, 30}, Edge::MaxY, {60, 120, 200, 180}},
        {"no room on the right: left", {850, 300, 120, 30}, Edge::MaxX, {650, 225, 200, 180}},
        {"no room below: above", {100, 700, 120, 30}, Edge::MinY, {60, 520, 200, 180}},
        {"kept inside at the top left", {0, 0, 60, 30}, Edge::MinY, {0, 30, 200, 180}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopDatePicker::popoverGeometry(c.field, size, c.edge, screen), c.expected) << c.name;
}
