// The print job: one A4 page at the page's own sizes, the fonts embedded, through the
// dialog seam (which prints nothing when cancelled) or straight into a PDF file.
#include "APGReportPrintView.h"
#include "PrintDialog.h"
#include "PrintTestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QTimer>
#include <QPrinter>

namespace tessarin::testing {
namespace {

// The operator at the print dialog: prints to a PDF file, or cancels.
class ScriptedPrintDialog final : public platform::PrintDialog {
public:
    QString printToFile;   // empty: Cancel
    int shown = 0;
    int resolutionShown = 0;
    QSizeF paperShown;
    bool exec(QPrinter& printer, QWidget*) override
    {
        ++shown;
        resolutionShown = printer.resolution();
        paperShown = printer.pageLayout().fullRect(QPageLayout::Point).size();
        if (printToFile.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
        return true;
    }
};

class ReportPrintJobTest : public PrintTest {
protected:
    APGReportPrintView page{printedPerson(), resultWith(kApgFile, printedApgResult()), ReportPageFrame::printFrame(),
                            settings};
};

TEST_F(ReportPrintJobTest, PrintsOneA4PageWithTheFontsInside)
{
    const QByteArray pdf = printToPdf(page, QStringLiteral("apg-en.pdf"));
    expectOneA4Page(pdf);
    const QStringList fonts = pdfFonts(lastPdf);
    ASSERT_FALSE(fonts.isEmpty());
    bool cjk = false;
    for (const QString& font : fonts) {
        const QStringList columns = font.simplified().split(u' ');
        // name type [encoding] emb sub uni object ID: "emb" is the fourth column from the end.
        ASSERT_GE(columns.size(), 6) << font.toStdString();
        EXPECT_EQ(columns.at(columns.size() - 5), "yes") << "not embedded: " << font.toStdString();
        cjk = cjk || font.contains(QLatin1String("NotoSansCJK"));
    }
    EXPECT_TRUE(cjk) << fonts.join(u'\n').toStdString();
}

TEST_F(ReportPrintJobTest, TextsPrintAtTheSizeOfTheirTables)
{
    printToPdf(page, QStringLiteral("apg-sizes.pdf"));
    const QList<PdfWord> words = pdfWords(lastPdf);
    // The mean heart rate at "apg_value_size" (16) and the footer at "comment_font_size" (9):
    // a printer whose resolution was not the painter's would print them many times larger.
    const auto heightOf = [&](const QString& text) {
        for (const PdfWord& w : words)
            if (w.text == text)
                return w.box.height();
        ADD_FAILURE() << "no word " << text.toStdString();
        return 0.0;
    };
    EXPECT_NEAR(heightOf(QStringLiteral("71")) / 16, 1.2, 0.3);
    EXPECT_NEAR(heightOf(QStringLiteral("Vantrell")) / 9, 1.2, 0.3);
}

TEST_F(ReportPrintJobTest, TheDialogGetsTheReportPrinterAndCancelPrintsNothing)
{
    ScriptedPrintDialog dialog;
    DialogReportPrinter printer(dialog);
    printer.print(page, nullptr);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(dialog.resolutionShown, kReportPrinterDpi);
    EXPECT_NEAR(dialog.paperShown.width(), 595, 1);
    EXPECT_NEAR(dialog.paperShown.height(), 842, 1);

    dialog.printToFile = pdfPath(QStringLiteral("apg-dialog.pdf"));
    printer.print(page, nullptr);
    QFile file(dialog.printToFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    expectOneA4Page(file.readAll());
    EXPECT_TRUE(wordsIn(pdfWords(dialog.printToFile), onPaper(page, APGReportLayout::spScore)).contains("52"));
}

TEST_F(ReportPrintJobTest, TheSystemDialogComesUpForTheReportAndItsCancelPrintsNothing)
{
    bool shown = false;
    QPageSize paper;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(widget); dialog && dialog->isVisible()) {
                shown = true;
                paper = dialog->printer()->pageLayout().pageSize();
                dialog->reject();
            }
        }
    });
    EXPECT_FALSE(runReportPrintJob(page, ReportPrintTarget::dialog(platform::PrintDialog::system())));
    EXPECT_TRUE(shown);
    EXPECT_EQ(paper.id(), QPageSize::A4);
}

TEST_F(ReportPrintJobTest, AnOutputThatCannotBeWrittenReportsNothingPrinted)
{
    EXPECT_FALSE(runReportPrintJob(page, ReportPrintTarget::pdfFile(folder.filePath(QStringLiteral("no/such/folder/x.pdf")))));
}

TEST_F(ReportPrintJobTest, TheBackgroundFillsTheFrameAndNothingElse)
{
    const QImage image = renderPage(page);
    // The person's band of the background, inside the frame ...
    EXPECT_GT(countPixels(image, onPaper(page, {300, 400, 230, 236}), QColor(0xf3, 0xf6, 0xfa), 3), 50);
    // ... and the paper outside the frame untouched.
    EXPECT_EQ(inkPixels(image, QRectF(0, 0, 595, 29)), 0);
    EXPECT_EQ(inkPixels(image, QRectF(0, 0, 19, 842)), 0);
    EXPECT_EQ(inkPixels(image, QRectF(0, 813, 595, 29)), 0);
}

TEST_F(ReportPrintJobTest, APageWithoutItsDataIsBlank)
{
    for (auto& blank : {std::make_unique<APGReportPrintView>(printedPerson(), resultWith(kApgFile, std::nullopt),
                                                             ReportPageFrame::printFrame(), settings),
                        std::make_unique<APGReportPrintView>(nullptr, resultWith(kApgFile, printedApgResult()),
                                                             ReportPageFrame::printFrame(), settings),
                        std::make_unique<APGReportPrintView>(printedPerson(), nullptr, ReportPageFrame::printFrame(),
                                                             settings)}) {
        EXPECT_EQ(inkPixels(renderPage(*blank), QRectF(0, 0, 595, 842)), 0);
        expectOneA4Page(printToPdf(*blank, QStringLiteral("blank.pdf")));
    }
}

} // namespace
} // namespace tessarin::testing
