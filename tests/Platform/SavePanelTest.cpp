// The save panel: the real file dialog as the operator sees it, and the file type every
// answer ends in.
#include "SavePanel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessarin::platform {
namespace {

TEST(SavePanel, EveryChosenNameEndsInTheFileType)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/backup", "/tmp/backup.xlsx"},
        {"/tmp/backup.xlsx", "/tmp/backup.xlsx"},
        {"/tmp/Backup.XLSX", "/tmp/Backup.XLSX"},
        {"/tmp/notes.txt", "/tmp/notes.txt.xlsx"},
        {"/tmp/xlsx", "/tmp/xlsx.xlsx"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(pathWithSuffix(QLatin1String(path), QStringLiteral("xlsx")), QLatin1String(expected)) << path;
}

// Every file that is there is asked about, the one the panel named and the one the added type
// names alike (the panel asks nothing itself), with its name as typed.
TEST(SavePanel, AFileThatIsThereIsReplacedOnlyWhenAllowed)
{
    QTemporaryDir folder;
    for (const char* name : {"notes.txt.xlsx", "plain.xlsx", "<b>Q.xlsx", "<img src=x>.xlsx"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* checked;
        const char* written;
        bool asked;
    };
    const Case cases[] = {
        {"notes.txt", "notes.txt.xlsx", true},
        {"plain", "plain.xlsx", true},
        {"plain.xlsx", "plain.xlsx", true},
        {"<b>Q.xlsx", "<b>Q.xlsx", true},
        {"<img src=x>", "<img src=x>.xlsx", true},
        {"fresh.txt", "fresh.txt.xlsx", false},
    };
    for (const Case& c : cases) {
        for (const bool allowed : {false, true}) {
            QStringList asked;
            const auto mayReplace = [&](const QString& path) {
                asked << path;
                return allowed;
            };
            const QString written = folder.filePath(QLatin1String(c.written));
            const auto path = pathToWrite(folder.filePath(QLatin1String(c.checked)), QStringLiteral("xlsx"), mayReplace);
            EXPECT_EQ(asked, c.asked ? QStringList{written} : QStringList{}) << c.checked;
            EXPECT_EQ(path, c.asked && !allowed ? std::nullopt : std::optional<QString>(written)) << c.checked;
        }
    }
}

// Runs `act` on the file dialog once it is shown.
void onDialog(std::function<void(QFileDialog&)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                return act(*dialog);
        ADD_FAILURE() << "no file dialog shown";
    });
}

TEST(SavePanel, TheFileDialogOffersTheNameAndTheOneType)
{
    QTemporaryDir folder;
    FileDialogSavePanel panel;
    const SavePanelRequest request{QStringLiteral("Save as Excel File(.xlsx)"), folder.filePath("ExeclBackup_x"),
                                   QStringLiteral("xlsx")};
    onDialog([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), request.title);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"*.xlsx"});
        EXPECT_EQ(dialog.defaultSuffix(), "xlsx");
        EXPECT_TRUE(dialog.isSizeGripEnabled());
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "ExeclBackup_x");
        name->setText(QStringLiteral("report.txt"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Save)->click();
    });
    // The name as the dialog checked it; the save adds the type (pathToWrite).
    EXPECT_EQ(panel.chooseSavePath(nullptr, request), folder.filePath("report.txt"));

    onDialog([](QFileDialog& dialog) { dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); });
    EXPECT_EQ(panel.chooseSavePath(nullptr, request), std::nullopt);
}

// Every message box that shows while it lives, recorded and answered "No" at once.
class MessageBoxWatch final : public QObject {
public:
    MessageBoxWatch() { qApp->installEventFilter(this); }
    ~MessageBoxWatch() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show) {
            texts << box->text();
            QMetaObject::invokeMethod(box, &QMessageBox::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

// A name that is there, typed so that Qt would read it as markup: the dialog gives it back as
// typed and asks nothing (the save asks, in its own words), so nothing reads the name as
// markup and no image that it names is loaded.
TEST(SavePanel, TheFileDialogAsksNothingAboutANameThatIsThere)
{
    QTemporaryDir folder;
    FileDialogSavePanel panel;
    const SavePanelRequest request{QStringLiteral("Save as Excel File(.xlsx)"), folder.filePath("ExeclBackup_x"),
                                   QStringLiteral("xlsx")};
    for (const char* name : {"<img src=x>.xlsx", "<b>Q.xlsx", "plain.xlsx"}) {
        SCOPED_TRACE(name);
        QFile existing(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        MessageBoxWatch watch;
        onDialog([&](QFileDialog& dialog) {
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QLatin1String(name));
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
            if (dialog.isVisible())   // it asked, and was answered "No"
                dialog.reject();
        });
        EXPECT_EQ(panel.chooseSavePath(nullptr, request), folder.filePath(QLatin1String(name)));
        EXPECT_EQ(watch.texts, QStringList{});
    }
}

} // namespace
} // namespace tessarin::platform
