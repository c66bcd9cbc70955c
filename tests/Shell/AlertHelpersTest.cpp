// The three standard questions: their form, their buttons and what they answer, through the
// scripted alert runner; and the real dialog driven once per kind of answer.
#include "AlertDialog.h"
#include "AlertHelpers.h"
#include "ShellTestCase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace tessarin {
namespace {

using platform::AlertStyle;
using platform::RecordedAlert;

// Tests confirmAlert, askForText and askForPassword with the shell's scripted alert runner, which
// answers each alert with a queued button index and, where given, entry text and records the
// alert's form. The AlertDialogTest cases instead run the real AlertDialog through
// DialogAlertRunner and act on it from a zero-delay timer that fires once the modal loop is
// running. The fixture holds what the tests share: storing a deletion password and checking the
// OK/Cancel warning form used by all three helpers.
class AlertHelpersTest : public testing::ShellTestCase {
protected:
    void storePassword(const QByteArray& password) { ASSERT_TRUE(passwords->setPassword(password)); }

    void expectStandardForm(const RecordedAlert& shown, const QString& informative)
    {
        EXPECT_EQ(shown.messageText, QString());
        EXPECT_EQ(shown.informativeText, informative);
        EXPECT_EQ(shown.alertStyle, AlertStyle::Warning);
        EXPECT_EQ(shown.buttonTitles, (QStringList{"OK", "Cancel"}));
    }
};

TEST_F(AlertHelpersTest, ConfirmAlertAcceptsOnlyTheFirstButton)
{
    // Queued answers are used in order: button 0 makes the first call true, button 1 makes the
    // second false.
    alerts.answer(0).answer(1);
    EXPECT_TRUE(confirmAlert(QString(), "Do you want to exit ??"));
    EXPECT_FALSE(confirmAlert(QString(), "Do you want to exit ??"));
    ASSERT_EQ(alerts.shown().size(), 2u);
    expectStandardForm(alerts.shown()[0], "Do you want to exit ??");
    EXPECT_FALSE(alerts.shown()[0].hasAccessory);
}

TEST_F(AlertHelpersTest, AskForTextReturnsTheTextWhicheverButtonWasPressed)
{
    alerts.answer(0);
    // The pair is whether OK was pressed and the entry text; with no queued text the entry keeps
    // its initial text.
    EXPECT_EQ(askForText(QString(), "Notice text", "Keep calm"), std::make_pair(true, QString("Keep calm")));
    const RecordedAlert& shown = alerts.shown().back();
    expectStandardForm(shown, "Notice text");
    EXPECT_EQ(shown.accessorySize, QSize(400, 100));
    EXPECT_EQ(shown.entrySize, QSize(400, 100));
    EXPECT_EQ(shown.entryText, "Keep calm");
    EXPECT_FALSE(shown.entryIsMasked);

    // Cancel still returns the edited text, paired with false.
    alerts.answer(1, QString("Edited\nover two lines"));
    EXPECT_EQ(askForText(QString(), "Notice text", "Keep calm"),
              std::make_pair(false, QString("Edited\nover two lines")));

    // An explicitly empty answer text comes back empty, unlike the plain answer(0) above that left
    // the initial text.
    alerts.answer(0, QString());
    EXPECT_EQ(askForText(QString(), "Notice text", "Keep calm"), std::make_pair(true, QString()));
}

TEST_F(AlertHelpersTest, AskForPasswordAcceptsOnlyTheExactPasswordWithOK)
{
    storePassword("Delete-Me 7");
    struct Case {
        const char* typed;
        int button;
        bool accepted;
    };
    // The typed text must match exactly: letter case, trailing spaces and prefixes all fail, and
    // Cancel fails even with the right text.
    const Case cases[] = {
        {"Delete-Me 7", 0, true},
        {"Delete-Me 7", 1, false},   // right password, Cancel
        {"delete-me 7", 0, false},   // other letter case
        {"Delete-Me 7 ", 0, false},  // a trailing space counts
        {"", 0, false},
        {"Delete", 0, false},
    };
    for (const Case& c : cases) {
        alerts.answer(c.button, QString::fromUtf8(c.typed));
        EXPECT_EQ(askForPassword(QString(), "Delete this person?", *passwords), c.accepted) << c.typed << " " << c.button;
    }
    // The password form is a masked single line, 200 by 24, that starts empty.
    const RecordedAlert& shown = alerts.shown().front();
    expectStandardForm(shown, "Delete this person?");
    EXPECT_EQ(shown.accessorySize, QSize(200, 24));
    EXPECT_EQ(shown.entrySize, QSize(200, 24));
    EXPECT_TRUE(shown.entryIsMasked);
    EXPECT_EQ(shown.entryText, QString());
}

TEST_F(AlertHelpersTest, AskForPasswordAcceptsNothingWithoutAStoredPassword)
{
    ASSERT_FALSE(passwords->hasPassword());
    // Without a stored password, no typed text passes, the empty one included.
    for (const QString& typed : {QString(), QString("admin"), QString("0000")}) {
        alerts.answer(0, typed);
        EXPECT_FALSE(askForPassword(QString(), "Delete this person?", *passwords)) << typed.toStdString();
    }
}

// The real dialog, answered by `act` once it is shown.
int runRealDialog(platform::Alert& alert, const std::function<void(platform::AlertDialog&)>& act)
{
    // The zero-delay timer is queued before run starts, so it fires inside the dialog's modal
    // loop, when the dialog is the active modal widget; a failed ASSERT there returns only from
    // the lambda.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<platform::AlertDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    // Returns the runner's code for the button that closed the dialog.
    return platform::DialogAlertRunner().run(alert);
}

platform::Alert& standardAlert(platform::Alert& alert, const QString& informative)
{
    alert.informativeText = informative;
    alert.addButton("OK");
    alert.addButton("Cancel");
    return alert;
}

TEST(AlertDialogTest, ShowsTheAlertAndAnswersWithThePressedButton)
{
    platform::Alert alert;
    // The markup and ampersand must be shown as plain text, not parsed.
    standardAlert(alert, "<b>Exit & stop?</b>");
    const int answer = runRealDialog(alert, [](platform::AlertDialog& dialog) {
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(dialog.messageLabel().isVisible());
        EXPECT_EQ(dialog.informativeLabel().textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog.informativeLabel().text(), "<b>Exit & stop?</b>");
        ASSERT_EQ(dialog.buttons().size(), 2);
        EXPECT_EQ(dialog.buttons()[0]->text(), "OK");
        EXPECT_TRUE(dialog.buttons()[0]->isDefault());
        // The first button is the right-most one.
        EXPECT_GT(dialog.buttons()[0]->x(), dialog.buttons()[1]->x());
        dialog.buttons()[1]->click();
    });
    // Clicking the second button gives the second-button code.
    EXPECT_EQ(answer, platform::kAlertSecondButtonReturn);
}

TEST(AlertDialogTest, ReturnPressesTheFirstButtonAndEscapeTheCancelButton)
{
    // Builds an action that sends a key press straight to the dialog.
    const auto press = [](int key) {
        return [key](platform::AlertDialog& dialog) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &event);
        };
    };
    platform::Alert first;
    EXPECT_EQ(runRealDialog(standardAlert(first, "exit"), press(Qt::Key_Return)), platform::kAlertFirstButtonReturn);
    platform::Alert second;
    EXPECT_EQ(runRealDialog(standardAlert(second, "exit"), press(Qt::Key_Escape)), platform::kAlertSecondButtonReturn);
}

TEST(AlertDialogTest, TheTypedPasswordIsReadAfterTheDialogHasGone)
{
    // The store lives under the home folder and is removed at the end of the test.
    DeletePasswordStore store(QDir::homePath() + "/dialog-test/Tessarin.conf");
    ASSERT_TRUE(store.setPassword("secret"));
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<platform::AlertDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(field->hasFocus() || dialog->focusWidget() == field);
        field->setText("secret");
        dialog->buttons()[0]->click();
    });
    // True only if the text typed before the click is still read after the dialog has closed.
    EXPECT_TRUE(askForPassword(QString(), "Delete?", store));
    QDir(QDir::homePath() + "/dialog-test").removeRecursively();
}

} // namespace
} // namespace tessarin
