#pragma once
// What the page tests share: a person and analysed results with recognisable values, pages
// drawn into a 72-dpi image as the printer draws them, pages printed to PDF through the real
// job, and the words poppler finds in such a PDF with their boxes (in points, from the
// paper's top-left corner). Set TESSARIN_PRINT_PREVIEW_DIR to keep the PDFs of the tests.
#include "AppFonts.h"
#include "Localize.h"
#include "PPGResultInfo.h"
#include "QtFixtureDefaults.h"
#include "ReportPageFrame.h"
#include "ReportPrintJob.h"
#include "SetInfo.h"
#include "UserInfo.h"
#include "WidgetScreenshot.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tessarin::testing {

inline std::shared_ptr<UserInfo> printedPerson(GanderType gender = GanderType::Female)
{
    auto person = std::make_shared<UserInfo>();
    person->userNO = 7;
    person->strName = QStringLiteral("Hong Gildong");
    person->genderType = gender;
    person->yearBirth = QDate::currentDate().year() - 44;
    return person;
}

// 5 March 2024, 14:07, the second 45-second recording of person 7.
inline const QString kApgFile = QStringLiteral("a22500b7c20240305d1407e2f.ptg");
inline const QString kHrvFile = QStringLiteral("a90000b7c20240305d1407e2f.ptg");

inline PPGResult printedApgResult(std::int32_t type = 2)
{
    PPGResult r;
    for (int i = 0; i < 120; ++i) {
        r.dPw.push_back(1000.0 * std::sin(i / 120.0 * 3.14159));
        r.dAccpw.push_back(200.0 * std::cos(i / 12.0));
    }
    r.npParaX = {10, 25, 40, 60, 80, 100};
    r.dtype = {10, 20, 12.5, 15, 0, 5, 37.5, 99};
    r.type = type;
    r.Age = 44;
    r.mhrt = 71.4;
    r.dSPScore = 52.3;
    r.dRBVScore = 70.6;
    r.nInterval = {800, 1000, 750};
    r.tp = 1200;
    r.lf = 400;
    r.hf = 300;
    return r;
}

inline PPGResult printedHrvResult()
{
    PPGResult r = printedApgResult();
    r.nInterval.clear();
    for (int i = 0; i < 200; ++i)
        r.nInterval.push_back(780 + (i * 37) % 120);
    r.mhrt = 72.4;
    r.maxHrt = 80;
    r.minHrt = 62;
    r.artifact = 3;
    r.tp = 1100;
    r.vlf = 400;
    r.lf = 350;
    r.hf = 0;   // ln 0: an empty bar
    r.LFNorm = 55;
    r.HFNorm = 45;
    r.TPScore = 60;
    r.LFScore = 40;
    r.HFScore = 20;
    r.RatioScore = 230;
    r.psiScore = 40;
    r.msiScore = 41.9;
    r.sdnnScore = 98;
    r.stressScore = 61.6;
    r.psi = 118.4;
    r.sdnn = 46.2;
    r.Ratio = 1.6;
    r.hfState = 2;
    r.hrtState = 2;
    r.tpState = 1;
    r.lfState = 3;
    r.sdnnState = 2;
    r.psiState = 1;
    r.msiState = 3;
    return r;
}

inline std::shared_ptr<PPGResultInfo> resultWith(const QString& file, std::optional<PPGResult> analysis)
{
    auto result = std::make_shared<PPGResultInfo>(file);
    result->ppgResult = std::move(analysis);
    return result;
}

inline std::shared_ptr<SetInfo> printSettings(LanguageType language)
{
    auto settings = std::make_shared<SetInfo>(SetInfo::archiveDefaults());
    settings->languageSet = language;
    settings->user_name = QStringLiteral("Vantrell Clinic");
    settings->user_tel = QStringLiteral("02-123-4567");
    return settings;
}

// The interface language and the settings' language together, as the settings screen sets
// them; back to the test defaults afterwards.
class PrintTest : public ::testing::Test {
protected:
    PrintTest()
    {
        resetDefaultsAndLanguage();
        ensureCjkFonts();
        useLanguage(LanguageType::ENGLISH);
    }
    ~PrintTest() override { resetDefaultsAndLanguage(); }

    void useLanguage(LanguageType language)
    {
        Localize::setCurrentLanguage(QString::fromLatin1(rawValue(language).data(), qsizetype(rawValue(language).size())));
        applyInterfaceFont(Localize::currentLanguage());
        if (!settings)
            settings = printSettings(language);
        settings->languageSet = language;
    }

    // The page in a 595 x 842 image at 72 dpi, white paper, drawn in its frame.
    static QImage renderPage(ReportPageFrame& page)
    {
        QImage image(595, 842, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        image.fill(Qt::white);
        QPainter painter(&image);
        page.prepare();
        painter.translate(page.frame().topLeft());
        page.draw(painter);
        painter.end();
        return image;
    }

    QString pdfPath(const QString& name) const
    {
        const QString preview = qEnvironmentVariable("TESSARIN_PRINT_PREVIEW_DIR");
        if (!preview.isEmpty()) {
            QDir().mkpath(preview);
            return QDir(preview).filePath(name);
        }
        return folder.filePath(name);
    }

    QByteArray printToPdf(ReportPageFrame& page, const QString& name)
    {
        const QString path = pdfPath(name);
        EXPECT_TRUE(runReportPrintJob(page, ReportPrintTarget::pdfFile(path)));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        lastPdf = path;
        keepFileForLooking(path, name);
        return file.readAll();
    }

    QTemporaryDir folder;
    std::shared_ptr<SetInfo> settings;
    QString lastPdf;
};

// One page of `paper` (points, give or take a point).
inline void expectOnePage(const QByteArray& pdf, const QSizeF& paper)
{
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/")
                  + pdf.count("/Type /Page "),
              1);
    static const QRegularExpression mediaBox(R"(/MediaBox \[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), paper.width(), 1);
    EXPECT_NEAR(box.captured(2).toDouble(), paper.height(), 1);
}

// One page, A4 in whole points (595 x 842, give or take a point).
inline void expectOneA4Page(const QByteArray& pdf)
{
    expectOnePage(pdf, {595, 842});
}

struct PdfWord {
    QString text;
    QRectF box;   // points, top-left origin
};

// The words of the PDF's one page as poppler reads them: the texts the page draws, its
// background's words among them.
inline QList<PdfWord> pdfWords(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return {};
    }
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    QList<PdfWord> words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({text,
                      QRectF(QPointF(x1, y1), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The size a word printed in the page font stands at on the paper: poppler's box of a word
// is as tall as the face's ascent and descent at its size.
inline double printedPointSize(const PdfWord& word)
{
    QImage paper(1, 1, QImage::Format_ARGB32);
    paper.setDotsPerMeterX(2835);
    paper.setDotsPerMeterY(2835);
    const QPainter painter(&paper);
    constexpr double kMeasured = 100;
    const QFontMetricsF metrics(ReportPageFrame::pageFontOfSize(painter, kMeasured), &paper);
    return word.box.height() * kMeasured / (metrics.ascent() + metrics.descent());
}

// All the words, in reading order, each followed by a space: what a reader searches in.
inline QString joinedText(const QList<PdfWord>& words)
{
    QString text;
    for (const PdfWord& word : words)
        text += word.text + u' ';
    return text;
}

// The words standing inside `area` (points on the paper), in reading order.
inline QStringList wordsIn(const QList<PdfWord>& words, const QRectF& area)
{
    QStringList found;
    for (const PdfWord& w : words)
        if (area.contains(w.box.center()))
            found.append(w.text);
    return found;
}

// A box of the reference page on the paper, where the print job puts it.
inline QRectF onPaper(const ReportPageFrame& page, const PageBox& box)
{
    return page.paintRect(box).translated(page.frame().topLeft());
}

// The fonts the PDF holds, as pdffonts lists them: "name type embedded".
inline QStringList pdfFonts(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdffonts failed on " << path.toStdString();
        return {};
    }
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(2);   // below the two heading lines
}

// Pixels of `image` inside `area` within `tolerance` of `color`.
inline int countPixels(const QImage& image, const QRectF& area, const QColor& color, int tolerance = 40)
{
    int count = 0;
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - color.red()) <= tolerance && std::abs(p.green() - color.green()) <= tolerance
                && std::abs(p.blue() - color.blue()) <= tolerance)
                ++count;
        }
    return count;
}

// Pixels of `area` in which one channel (0 red, 1 green, 2 blue) stands out over the two
// others: thin antialiased lines of that colour.
inline int tintedPixels(const QImage& image, const QRectF& area, int channel, int margin = 40)
{
    int count = 0;
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const int c[3] = {p.red(), p.green(), p.blue()};
            if (c[channel] - std::max(c[(channel + 1) % 3], c[(channel + 2) % 3]) > margin)
                ++count;
        }
    return count;
}

// Pixels of `area` that are not white paper.
inline int inkPixels(const QImage& image, const QRectF& area)
{
    int count = 0;
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++count;
    return count;
}

} // namespace tessarin::testing
