#include "PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace tessarin::platform {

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
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tessarin::platform
