#pragma once
// What the three printed A4 pages share: the reference page every box is given on, its
// mapping onto the printed frame, the fonts and the two ways a text is drawn, and the texts
// that stand on more than one page (header, result date, comment, footer, notice).
//
// A page is laid out on a reference page of 1240 x 1754 units, origin at the top left. A box
// x1..x2, y1..y2 maps onto the page view through `widthRatio` and `hightRatio`, fixed when
// the page is made from its frame. `boxRect` gives the box in the view's upward coordinates
// (origin at the bottom left, as the graph views measure); `paintRect` gives the same box
// in the painter's coordinates that `draw` receives (origin at the frame's top left, one
// unit one point). Font sizes are never scaled: a size from the string tables is points,
// except that the name and values of the header boxes are raised where the paper the sheet
// is scaled onto would print them below 6 points (`headerFont`).
//
// A page draws itself completely from its data at every `draw` (a print preview may ask
// more than once); `prepare` does what may be slow beforehand, once per job.
#include "SetInfo.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

namespace tessarin {

class PPGResultInfo;
class UserInfo;

// A box on the reference page: left and right edge, top and bottom edge.
struct PageBox {
    double x1 = 0;
    double x2 = 0;
    double y1 = 0;
    double y2 = 0;
};

// The header row of the two report pages: name, gender and age, and the result date.
struct ReportHeaderLayout {
    static constexpr PageBox name{191, 456, 237, 290};
    static constexpr PageBox genderAge{624, 822, 237, 290};
    static constexpr PageBox date{926, 1149, 237, 290};
};

// The attributes of a drawn text: its font, its colour and, for texts of several lines, how
// the lines align with each other.
struct TextStyle {
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment lineAlignment = Qt::AlignLeft;
    // A centred text wider than its box breaks between words to the box's width instead of
    // reaching past it (the history page's row titles, in their narrow column).
    bool wrapToBox = false;
};

class ReportPageFrame {
public:
    static constexpr double referencePageWidth = 1240;
    static constexpr double referencePageHeight = 1754;
    // The frame every page is printed in: (20, 30) on the paper, 555.2 x 781.8 points.
    static QRectF printFrame();

    // `settings` are read at every drawing (language, comment and notice mode, footer);
    // none: the defaults.
    ReportPageFrame(const QRectF& frame, std::shared_ptr<const SetInfo> settings);
    virtual ~ReportPageFrame();
    ReportPageFrame(const ReportPageFrame&) = delete;
    ReportPageFrame& operator=(const ReportPageFrame&) = delete;

    const QRectF& frame() const { return frame_; }
    const double widthRatio;
    const double hightRatio;

    // The box in the view's upward coordinates: x = x1 * widthRatio,
    // y = height - y2 * hightRatio, and the box's size scaled alike.
    QRectF boxRect(double x1, double x2, double y1, double y2) const;
    QRectF boxRect(const PageBox& box) const;
    // The same box where `draw` paints it.
    QRectF paintRect(const PageBox& box) const;

    // Slow work drawing needs; the print job runs it once, before the first drawing.
    virtual void prepare() {}
    // The whole page. The painter's origin is the frame's top-left corner, one unit is one
    // point.
    virtual void draw(QPainter& painter) = 0;

    // The font named by "font_name" at the size the text of `sizeKey` gives; 15 points when
    // that text is not a number (a missing key reads as the key itself).
    QFont pageFont(const QPainter& painter, const QString& sizeKey) const;
    static double pageFontSize(const QString& sizeKey);
    // The family named by "font_name" at `points`.
    static QFont pageFontOfSize(const QPainter& painter, double points);
    // The family named by "font_name".
    static QString pageFontFamily();
    // The smallest whole size, in the painter's units, that prints at 6 points or more on
    // the paper: on A4 6, on Letter 7, on A5 (the sheet at 0.71) 9, on A3 5. Read from the
    // painter's transform to its device and the device's resolution, so it holds however
    // the page is placed.
    static double smallestReadableSize(const QPainter& painter);
    // The page font at the size of `sizeKey`, raised to `smallestReadableSize` where the
    // paper would print that size smaller: the name and the values of the header boxes,
    // which must read on whatever paper the page is printed (A5 in landscape holds the
    // sheet at half its size). Their captions are printed with the rest of the page.
    QFont headerFont(const QPainter& painter, const QString& sizeKey) const;

    // The text measured and centred on the box's centre. A text of one line (or of lines
    // broken at '\n') that is too wide for the box is set smaller, to a floor of 6 points
    // on the paper (`smallestReadableSize`), and past that ends with "…": it never reaches
    // into the box beside it. A text that `wrapToBox` breaks between words instead.
    void drawCentredText(QPainter& painter, const QString& text, const PageBox& box, const TextStyle& style) const;
    // The text from the box's top-left corner, wrapped at its width; a text too long for the
    // box ends with the last whole line that fits, and an ellipsis.
    void drawBoxText(QPainter& painter, const QString& text, const PageBox& box, const TextStyle& style) const;

    // A result time by the language setting ("Mar-05-2024 14:07", "2024-03-05 14:07", ...).
    QString reportDateText(const QDateTime& time) const;
    // "name : telephone" of the institution, either one alone, or nothing.
    QString footerText() const;

    const SetInfo& settings() const { return *settings_; }

protected:
    // The image named `imageName` over the whole frame; nothing when there is none. An SVG
    // image is drawn with its words as text (SvgPicture.h).
    void drawBackground(QPainter& painter, const QString& imageName) const;
    // An image scaled into the box; nothing when there is none.
    void drawImage(QPainter& painter, const QString& imageName, const PageBox& box) const;
    // A person's name in a header box, in the header's font, its letters and marks composed
    // (TextComposition.h) so that each mark stands on its letter; what is stored stays as
    // typed. Every page prints a person's name through this.
    void drawPersonName(QPainter& painter, const QString& name, const PageBox& box) const;
    // Name, gender and age, and the result date of the two report pages.
    void drawReportHeader(QPainter& painter, const UserInfo& person, const PPGResultInfo& result) const;
    // The comment box of a report page. Its text keeps the table's size when it fits and
    // otherwise steps down until it does (to a floor of 6 points of the page, where it ends
    // with the last whole line that fits and an ellipsis): a comment is never shortened while
    // smaller type would hold it. When the notice is printed, the comment stays above the
    // notice's band.
    void drawCommentSlot(QPainter& painter, const QString& text, const PageBox& box, const PageBox& notice) const;
    void drawFooter(QPainter& painter, const PageBox& box) const;
    // The notice text, in Korean with the notice mode on only.
    void drawNotice(QPainter& painter, const PageBox& box) const;
    bool printsNotice() const;

    // What the comment slot of a report page holds for a result: the operator's note in
    // typed-note mode, else `generated`; for a result without usable beats the notice that
    // says so comes first, so the page never reads like a person's result.
    // The note is read only in typed-note mode and the comment made only in the other.
    QString commentSlotText(bool usableBeats, const std::function<QString()>& note,
                            const std::function<QString()>& generated) const;

    // A graph view drawn into its box and, as a view on the screen, kept inside it: a trend
    // point beyond the graph's range does not run over the page's titles.
    template <typename View>
    void paintSubview(QPainter& painter, const View& view, const PageBox& box) const
    {
        const QRectF rect = paintRect(box);
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        view.paint(painter, rect);
        painter.restore();
    }

private:
    QRectF frame_;
    std::shared_ptr<const SetInfo> settings_;
};

// Sizes of the texts the pages print, looked up in the string tables.
namespace pagekeys {
inline constexpr char fontName[] = "font_name";
inline constexpr char userName[] = "user_name_size";
inline constexpr char userSexAge[] = "user_sexage_size";
inline constexpr char resultTime[] = "result_time_size";
inline constexpr char commentFont[] = "comment_font_size";
} // namespace pagekeys

} // namespace tessarin
