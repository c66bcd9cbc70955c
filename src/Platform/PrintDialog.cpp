#include "PrintDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace tessarin::platform {
namespace {

// While the dialog runs, every message box that opens over it shows its text as plain text.
// The dialog asks in message boxes of its own about the output file the operator typed ("…
// already exists. Do you want to overwrite it?", "… is a directory."), the name in their text,
// and a message box reads a text that looks like markup as markup: "<b>Q.pdf" would ask in
// bold, and "<img src=x>.pdf" load an image "x" from the folder the program runs in. The
// format is set when the box is polished, before its text is first laid out.
class PlainMessageBoxesOver final : public QObject {
public:
    explicit PlainMessageBoxesOver(const QWidget& dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
    ~PlainMessageBoxesOver() override { qApp->removeEventFilter(this); }
    PlainMessageBoxesOver(const PlainMessageBoxesOver&) = delete;
    PlainMessageBoxesOver& operator=(const PlainMessageBoxesOver&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && opensOverDialog(*box))
                box->setTextFormat(Qt::PlainText);
        return false;
    }

private:
    bool opensOverDialog(const QWidget& box) const
    {
        for (const QWidget* parent = box.parentWidget(); parent; parent = parent->parentWidget())
            if (parent == &dialog_)
                return true;
        return false;
    }

    const QWidget& dialog_;
};

} // namespace

PrintDialog& PrintDialog::system()
{
    static SystemPrintDialog dialog;
    return dialog;
}

bool SystemPrintDialog::exec(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    // One page, always: a page range or "current page" means nothing here.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const PlainMessageBoxesOver plainQuestions(dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tessarin::platform
