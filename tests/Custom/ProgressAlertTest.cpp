/*
 * Tests ProgressAlert, a dialog that shows "Loading..." with one untitled button and a running
 * ShootingStars bar. The tests check its starting layout and colours, and check that its
 * informative text is drawn literally and never read as markup. They check that runWhileShown
 * calls beginSheet, runs the work and calls endSheet in that order, returns the work's value and
 * still ends the sheet when the work throws. RecordingSheets logs presenter calls into the same
 * vector the work writes to, so a single comparison checks the order. The tests with real windows
 * check that the sheet is painted before the work runs, and that only endSheet for its own window
 * closes it.
 */
#include "DrawnText.h"
#include "ProgressAlert.h"
#include "SheetPresenter.h"
#include "ShootingStars.h"
#include "WidgetScreenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using tessarin::platform::SheetPresenter;
using tessarin::progress::ProgressAlert;
using tessarin::progress::ShootingStars;

namespace {

// Pushes "begin" or "end" for each presenter call and ignores both widgets, so the log only shows
// order.
class RecordingSheets final : public SheetPresenter {
public:
    std::vector<std::string> calls;
    void beginSheet(QWidget&, QWidget&) override { calls.push_back("begin"); }
    void endSheet(QWidget&, QWidget&) override { calls.push_back("end"); }
};

} // namespace

TEST(ProgressAlert, ShowsLoadingWithAnUntitledButtonAndARunningBar)
{
    ProgressAlert alert;
    EXPECT_EQ(alert.messageText(), QString());
    EXPECT_EQ(alert.informativeText(), QStringLiteral("Loading..."));
    EXPECT_EQ(alert.findChildren<QPushButton*>().size(), 1);
    EXPECT_EQ(alert.button().text(), QString());

    const ShootingStars& bar = alert.progressBar();
    EXPECT_EQ(bar.size(), QSize(290, 8));
    // The bar is 8 high inside a 16-high accessory area, and its bottom at 15 puts it in the lower
    // half, rows 8 to 15.
    EXPECT_EQ(bar.parentWidget()->size(), QSize(290, 16));
    EXPECT_EQ(bar.geometry().bottom(), 15); // at the origin of the accessory area: its lower edge
    EXPECT_TRUE(bar.animate());
    EXPECT_TRUE(bar.isRunning());
    // Two thirds in each of red, green and blue: a mid grey, not the base view's foreground.
    EXPECT_EQ(bar.starColor(), QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3));
    EXPECT_EQ(bar.layerBackground(), ShootingStars::defaultBackground());
    EXPECT_EQ(bar.layerCornerRadius(), 5);
}

// Its text is a result's title, made of a translation and a date format: drawn as given, even
// where it looks like markup.
TEST(ProgressAlert, DrawsItsTextAsGivenThoughItLooksLikeMarkup)
{
    ProgressAlert alert;
    // The title holds tags, an entity and an image element, so a label that read rich text would
    // draw something other than these characters.
    const QString title = QStringLiteral("<b>17.12.2026</b> 19:56 &lt;45 s&gt; <img src=x>");
    alert.setInformativeText(title);
    alert.adjustSize();
    const QList<QLabel*> labels = alert.findChildren<QLabel*>();
    // The label is found by its text rather than its position, because the alert holds more than
    // one QLabel.
    const auto shown = std::find_if(labels.begin(), labels.end(), [&](QLabel* label) { return label->text() == title; });
    ASSERT_NE(shown, labels.end());
    // The text read back from the label's drawing, joined in reading order, must match the raw
    // title, with "&lt;" drawn as typed.
    EXPECT_EQ(tessarin::testing::joinedInReadingOrder(tessarin::testing::drawnText(**shown)).toStdString(),
              title.toStdString());
}

TEST(ProgressAlert, RunCoversTheWorkAndEndsTheSheetEvenWhenItThrows)
{
    RecordingSheets sheets;
    QWidget window;
    // The recording presenter is passed in, so the begin and end calls land in sheets.calls next
    // to the work's own entry.
    ProgressAlert alert(sheets, &window);

    const int answer = alert.runWhileShown(&window, [&] {
        sheets.calls.push_back("work");
        return 42;
    });
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(sheets.calls, (std::vector<std::string>{"begin", "work", "end"}));

    sheets.calls.clear();
    // The exception leaves runWhileShown unchanged, and "end" is still logged after "work".
    EXPECT_THROW(alert.runWhileShown(&window, [&] {
        sheets.calls.push_back("work");
        throw std::runtime_error("analysis failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(sheets.calls, (std::vector<std::string>{"begin", "work", "end"}));

    sheets.calls.clear();
    // With no window there is no sheet: only the work runs, and neither begin nor end is called.
    alert.runWhileShown(nullptr, [&] { sheets.calls.push_back("work"); });
    EXPECT_EQ(sheets.calls, std::vector<std::string>{"work"});
}

namespace {
// Counts paint events on the watched object and returns false, so the alert still receives and
// handles them.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

TEST(ProgressAlert, SheetIsPaintedBeforeTheWorkBlocksTheEventLoop)
{
    QWidget window;
    window.resize(500, 300);
    window.show();
    ProgressAlert alert(&window);
    PaintCounter counter;
    alert.installEventFilter(&counter);
    // Starts at -1 so that if the work never ran, the EXPECT_GT below fails.
    int paintsBeforeWork = -1;
    alert.runWhileShown(&window, [&] { paintsBeforeWork = counter.paints; });
    // A positive count means runWhileShown let the alert paint before it called the blocking work.
    EXPECT_GT(paintsBeforeWork, 0);
}

TEST(ProgressAlert, RealSheetIsShownOverTheWorkAndReusedWithItsText)
{
    QWidget window;
    window.resize(500, 300);
    window.show();
    ProgressAlert alert(&window);
    alert.setInformativeText(QStringLiteral("2026-12-15 10:30 HRV"));

    bool shownDuringWork = false;
    alert.runWhileShown(&window, [&] {
        // During the work the alert must be a visible, window-modal top-level window whose parent
        // is the given window.
        shownDuringWork = alert.isVisible() && alert.isWindow() && alert.parentWidget() == &window &&
                          alert.windowModality() == Qt::WindowModal;
        tessarin::testing::saveScreenshot(alert, QStringLiteral("progress-alert"));
    });
    EXPECT_TRUE(shownDuringWork);
    EXPECT_FALSE(alert.isVisible());

    // The button and Escape leave the sheet to its user.
    alert.beginSheetModal(&window);
    // The button click, Escape and reject() all leave the sheet open; only endSheet closes it.
    alert.button().click();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&alert, &escape);
    alert.reject();
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(alert.informativeText(), QStringLiteral("2026-12-15 10:30 HRV"));
    EXPECT_TRUE(alert.progressBar().isTicking());

    QWidget otherWindow;
    // endSheet names another window here, so the alert stays visible.
    alert.endSheet(&otherWindow); // not that window's sheet
    EXPECT_TRUE(alert.isVisible());
    alert.endSheet(&window);
    EXPECT_FALSE(alert.isVisible());
    // Ending the sheet stops the ticking but leaves the bar running, so the next showing animates
    // again without a new start.
    EXPECT_FALSE(alert.progressBar().isTicking());
    EXPECT_TRUE(alert.progressBar().isRunning());
}
