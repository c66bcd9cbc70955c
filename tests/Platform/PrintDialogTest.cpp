// The print dialog's own question about an output file that is there, as Qt asks it: the name
// the operator typed shows as typed, with its brackets, and nothing it names is loaded.
#include "DrawnText.h"
#include "PrintDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessarin::platform {
namespace {

// Every message box that shows while it lives: its format and what its text label draws; each
// is answered "No".
class MessageBoxWatch final : public QObject {
public:
    MessageBoxWatch() { qApp->installEventFilter(this); }
    ~MessageBoxWatch() override { qApp->removeEventFilter(this); }

    struct Shown {
        Qt::TextFormat format;
        QString drawn;
    };
    std::vector<Shown> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            shown.push_back(
                {box->textFormat(), label ? testing::joinedInReadingOrder(testing::drawnText(*label)) : QString()});
            QMetaObject::invokeMethod(box, [box] { box->button(QMessageBox::No)->click(); }, Qt::QueuedConnection);
        }
        return false;
    }
};

TEST(PrintDialog, TheQuestionAboutAnOutputFileThatIsThereShowsItsNameAsTyped)
{
    QTemporaryDir folder;
    for (const char* name : {"<img src=x>.pdf", "<b>Q.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QLatin1String(name));
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        MessageBoxWatch watch;
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            if (dialog->isVisible())   // it asked, and was answered "No"
                dialog->reject();
        });
        EXPECT_FALSE(SystemPrintDialog().exec(printer, nullptr));
        ASSERT_EQ(watch.shown.size(), 1u);
        EXPECT_EQ(watch.shown[0].format, Qt::PlainText);
        EXPECT_TRUE(watch.shown[0].drawn.contains(QLatin1String(name))) << watch.shown[0].drawn.toStdString();
        EXPECT_EQ(QFileInfo(path).size(), 0);
    }
}

} // namespace
} // namespace tessarin::platform
