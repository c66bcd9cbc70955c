#pragma once
// The print dialog: the operator picks the printer and its options for a printer object the
// caller has already set up (paper, margins, resolution). Paper, orientation and margins stay
// the operator's to change: the caller reads them back from the printer after the dialog and
// fits its page to them. Screens and the print job reach it
// only through this interface, so tests can answer it (accept into a PDF file, or cancel)
// without a modal window.
//
// Traps of QPrintDialog that matter here:
// - it may change the printer's resolution to the chosen device's; the caller reads
//   `QPrinter::resolution()` after the dialog rather than assuming its own value;
// - on a machine without printers it still offers "Print to File (PDF)", so the dialog is
//   never empty;
// - it runs its own modal loop: the call returns when the operator answers;
// - it asks itself before it replaces an output file that is there, in a message box that
//   would read the typed name as markup; every message box over the dialog shows plain text.
class QPrinter;
class QWidget;

namespace tessarin::platform {

class PrintDialog {
public:
    virtual ~PrintDialog() = default;

    // Shows the dialog for `printer`, modal over `parent` (none: application-modal). True
    // when the operator chose to print; `printer` then carries the choices.
    virtual bool exec(QPrinter& printer, QWidget* parent) = 0;

    // The dialog of the platform (QPrintDialog).
    static PrintDialog& system();
};

class SystemPrintDialog final : public PrintDialog {
public:
    bool exec(QPrinter& printer, QWidget* parent) override;
};

} // namespace tessarin::platform
