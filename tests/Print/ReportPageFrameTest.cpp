// The shared frame of the printed pages: the box mapping, the font rule, the footer, the
// result date, and the notice only in Korean with the notice mode on.
#include "Bundle.h"
#include "PrintTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace tessarin::testing {
namespace {

// A page that draws nothing of its own, with the frame's protected drawNotice made public, so each
// test sees only what the shared frame computes or paints.
class BlankPage final : public ReportPageFrame {
public:
    using ReportPageFrame::ReportPageFrame;
    using ReportPageFrame::drawNotice;
    void draw(QPainter&) override {}
};

// Each side is compared to within a hundredth of a point, because the ratios (555.2 / 1240 and
// 781.8 / 1754) give decimals that do not end.
void expectRect(const QRectF& rect, double x, double y, double w, double h)
{
    EXPECT_NEAR(rect.x(), x, 0.01);
    EXPECT_NEAR(rect.y(), y, 0.01);
    EXPECT_NEAR(rect.width(), w, 0.01);
    EXPECT_NEAR(rect.height(), h, 0.01);
}

// Boxes are given as left, right, top, bottom on the 1240 x 1754 reference page, and boxRect
// measures y up from the bottom of the 555.2 x 781.8 frame.
TEST_F(PrintTest, BoxesMapOntoThePrintFrameFromTheBottomLeft)
{
    BlankPage page(ReportPageFrame::printFrame(), settings);
    EXPECT_DOUBLE_EQ(page.widthRatio, 555.2 / 1240);
    EXPECT_DOUBLE_EQ(page.hightRatio, 781.8 / 1754);
    // Traced: x = 191 × 0.44774 = 85.52, width = (456 − 191) × 0.44774 = 118.65, height = (290 −
    // 237) × 0.44573 = 23.62, y = 781.8 − 290 × 0.44573 = 652.54.
    expectRect(page.boxRect(191, 456, 237, 290), 85.52, 652.54, 118.65, 23.62);
    expectRect(page.boxRect(108, 1133, 1668, 1707), 48.36, 20.95, 458.94, 17.38);
    EXPECT_NEAR(page.boxRect(191, 456, 237, 290).center().x(), 144.84, 0.01);
    EXPECT_NEAR(page.boxRect(191, 456, 237, 290).center().y(), 664.35, 0.01);
    // Where the painter draws it: the same box from the top.
    expectRect(page.paintRect({191, 456, 237, 290}), 85.52, 781.8 - 652.54 - 23.62, 118.65, 23.62);
}

// The table below holds one usable size and several values that are not sizes; each of those, like
// a key the table lacks, falls back to 15.
TEST_F(PrintTest, FontSizesComeFromTheTablesOrAreFifteenPoints)
{
    QTemporaryDir tables;
    QDir(tables.path()).mkpath(QStringLiteral("en.lproj"));
    QFile file(tables.filePath(QStringLiteral("en.lproj/Localizable.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"half", "12.5"}, {"word", "large"}, {"empty", ""}, {"zero", "0"},
                                         {"nan", "nan"}, {"font_name", "Noto Sans CJK JP"}})
                   .toJson());
    file.close();
    // Points the bundle at the temporary tables so the en.lproj file is read; the fixture has
    // already set English.
    Bundle::main().setRoot(tables.path());
    EXPECT_DOUBLE_EQ(ReportPageFrame::pageFontSize(QStringLiteral("half")), 12.5);
    for (const char* key : {"word", "empty", "zero", "nan", "missing_size"})
        EXPECT_DOUBLE_EQ(ReportPageFrame::pageFontSize(QLatin1String(key)), 15.0) << key;
    EXPECT_EQ(ReportPageFrame::pageFontFamily(), "Noto Sans CJK JP");

    // On the 72-dpi printer a size is points of the page.
    QImage paper(10, 10, QImage::Format_ARGB32);
    // 2835 dots per metre is 72 dpi, so one point of the page is one pixel here and the font's
    // size passes through unchanged.
    paper.setDotsPerMeterX(2835);
    paper.setDotsPerMeterY(2835);
    QPainter painter(&paper);
    BlankPage page(ReportPageFrame::printFrame(), settings);
    const QFont font = page.pageFont(painter, QStringLiteral("half"));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 12.5);
    EXPECT_EQ(font.family(), "Noto Sans CJK JP");
}

TEST_F(PrintTest, TheSmallestReadableSizeIsSixPointsOnTheSheetInWholeUnits)
{
    const struct {
        const char* what;
        int dotsPerMeter;
        double scale;
        double rotation;
        double size;
    } cases[] = {
        {"A4 at 72 dpi", 2835, 1, 0, 6},
        {"Letter", 2835, 792.0 / 842, 0, 7},   // 6.4 units
        {"A5", 2835, 420.0 / 595, 0, 9},       // 8.5 units
        {"A5 landscape", 2835, 420.0 / 842, 0, 13},
        {"A3", 2835, 1191.0 / 842, 0, 5},
        {"A4 at 300 dpi, scaled to points", 11811, 300.0 / 72, 0, 6},
        {"A5 at 300 dpi", 11811, 300.0 / 72 * 420 / 595, 0, 9},
        {"A5 turned on its side", 2835, 420.0 / 595, 90, 9},
    };
    // The smallest size is the one that comes out as 6 points on the sheet once the painter's
    // scale is undone, rounded up to a whole unit: Letter gives 6 / (792 / 842) = 6.38, so 7, and
    // A3 gives 4.24, so 5. At 300 dpi the scale of 300 / 72 cancels the resolution, and a 90° turn
    // changes nothing.
    for (const auto& c : cases) {
        QImage paper(10, 10, QImage::Format_ARGB32);
        paper.setDotsPerMeterX(c.dotsPerMeter);
        paper.setDotsPerMeterY(c.dotsPerMeter);
        QPainter painter(&paper);
        painter.rotate(c.rotation);
        painter.scale(c.scale, c.scale);
        EXPECT_DOUBLE_EQ(ReportPageFrame::smallestReadableSize(painter), c.size) << c.what;
    }
}

TEST_F(PrintTest, TheFooterNamesTheInstitutionAndItsTelephone)
{
    BlankPage page(ReportPageFrame::printFrame(), settings);
    const struct {
        const char* name;
        const char* telephone;
        const char* footer;
    } cases[] = {
        {"Vantrell Clinic", "02-123-4567", "Vantrell Clinic : 02-123-4567"},
        {"Vantrell Clinic", "", "Vantrell Clinic"},
        {"", "02-123-4567", "02-123-4567"},
        {"", "", ""},
    };
    // The page holds the same settings pointer, so names changed after it was built are read when
    // footerText is called. Either part may be empty, and the " : " between them is dropped with
    // it.
    for (const auto& c : cases) {
        settings->user_name = QString::fromUtf8(c.name);
        settings->user_tel = QString::fromUtf8(c.telephone);
        EXPECT_EQ(page.footerText(), QString::fromUtf8(c.footer));
    }
}

TEST_F(PrintTest, ResultDatesFollowTheLanguageSetting)
{
    BlankPage page(ReportPageFrame::printFrame(), settings);
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7));
    const struct {
        LanguageType language;
        const char* text;
    } cases[] = {
        {LanguageType::ENGLISH, "Mar-05-2024 14:07"},
        {LanguageType::GERMANY, "05-März-2024 14:07"},
        {LanguageType::KOREAN, "2024-03-05 14:07"},
        {LanguageType::CHINESE, "2024-03-05 14:07"},
        {LanguageType::JAPANESE, "2024-03-05 14:07"},
    };
    // English puts the abbreviated month first, German puts the day first with a German month
    // name, and the three CJK languages use year-month-day. Every language keeps the 24-hour time.
    for (const auto& c : cases) {
        settings->languageSet = c.language;
        EXPECT_EQ(page.reportDateText(time), QString::fromUtf8(c.text));
    }
}

TEST_F(PrintTest, TheNoticeIsPrintedOnlyInKoreanWithTheNoticeModeOn)
{
    BlankPage page(ReportPageFrame::printFrame(), settings);
    settings->noticeComment = QStringLiteral("NOTICE");
    const PageBox notice{100, 1143, 1620, 1651};
    // Each call paints the notice onto fresh white paper and counts the ink only inside the
    // notice's own box, so nothing left from an earlier call is counted.
    const auto ink = [&] {
        QImage image(595, 842, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        image.fill(Qt::white);
        QPainter painter(&image);
        page.drawNotice(painter, notice);
        painter.end();
        return inkPixels(image, page.paintRect(notice));
    };
    // The order matters: Korean with comment mode draws nothing, switching to notice mode draws
    // the notice, and English with notice mode still on draws nothing again.
    settings->languageSet = LanguageType::KOREAN;
    settings->noticeMode = NoticeMode::COMMENTMODE;
    EXPECT_EQ(ink(), 0);
    settings->noticeMode = NoticeMode::NoticeMODE;
    EXPECT_GT(ink(), 0);
    settings->languageSet = LanguageType::ENGLISH;
    EXPECT_EQ(ink(), 0);
}

} // namespace
} // namespace tessarin::testing
