#include "ReportPageFrame.h"

#include "CommentKeys.h"
#include "HeldHyphens.h"
#include "Localize.h"
#include "NamedImage.h"
#include "PPGResultInfo.h"
#include "SvgPicture.h"
#include "TextComposition.h"
#include "TextFitting.h"
#include "UserInfo.h"
#include "ViewDrawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace tessarin {
namespace {

constexpr double kFallbackFontSize = 15.0;
constexpr double kNoticeFontSize = 7.0;
// Below this size on the paper (points of the sheet, not of the page) a name or a value is
// shortened rather than made smaller: it would no longer read.
constexpr double kSmallestPrintedSize = 6.0;
// The comment box steps down no further than this size of the page; on paper smaller than
// A4 it prints smaller still, with the rest of the page.
constexpr double kSmallestCommentSize = 6.0;
// Room kept free at each side of a box, so that a fitted text stays clear of the box's rule
// and of the caption beside it.
constexpr double kBoxInset = 2.0;
constexpr double kCommentSizeStep = 0.5;

const SetInfo& defaultSettings()
{
    static const SetInfo settings = SetInfo::archiveDefaults();
    return settings;
}

std::shared_ptr<const SetInfo> settingsOrDefaults(std::shared_ptr<const SetInfo> settings)
{
    if (settings)
        return settings;
    // The defaults live for the whole run; the pointer only borrows them.
    return std::shared_ptr<const SetInfo>(&defaultSettings(), [](const SetInfo*) {});
}

constexpr int kBoxTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

QRectF ReportPageFrame::printFrame()
{
    return {20, 30, 555.2, 781.8};
}

ReportPageFrame::ReportPageFrame(const QRectF& frame, std::shared_ptr<const SetInfo> settings)
    : widthRatio(frame.width() / referencePageWidth),
      hightRatio(frame.height() / referencePageHeight),
      frame_(frame),
      settings_(settingsOrDefaults(std::move(settings)))
{
}

ReportPageFrame::~ReportPageFrame() = default;

QRectF ReportPageFrame::boxRect(double x1, double x2, double y1, double y2) const
{
    return {x1 * widthRatio, frame_.height() - y2 * hightRatio, (x2 - x1) * widthRatio, (y2 - y1) * hightRatio};
}

QRectF ReportPageFrame::boxRect(const PageBox& box) const
{
    return boxRect(box.x1, box.x2, box.y1, box.y2);
}

QRectF ReportPageFrame::paintRect(const PageBox& box) const
{
    return view::qtRect(QRectF(QPointF(0, 0), frame_.size()), boxRect(box));
}

double ReportPageFrame::pageFontSize(const QString& sizeKey)
{
    bool ok = false;
    const float size = localized(sizeKey).toFloat(&ok);
    // A size that reads as a number but draws nothing (0, negative, infinite) is no size.
    return ok && std::isfinite(size) && size > 0 ? double(size) : kFallbackFontSize;
}

QString ReportPageFrame::pageFontFamily()
{
    return localized(QLatin1String(pagekeys::fontName));
}

QFont ReportPageFrame::pageFont(const QPainter& painter, const QString& sizeKey) const
{
    return pageFontOfSize(painter, pageFontSize(sizeKey));
}

QFont ReportPageFrame::pageFontOfSize(const QPainter& painter, double points)
{
    // Unshaped, as every view font, so that the PDF's text reads back (ViewDrawing.h).
    return view::viewFont(painter, points, pageFontFamily());
}

double ReportPageFrame::smallestReadableSize(const QPainter& painter)
{
    // How tall one unit stands on the device: the page's frame may be scaled onto other
    // paper, or the printer may work at another resolution than points.
    const QTransform toDevice = painter.deviceTransform();
    const double devicePerUnit = std::hypot(toDevice.m21(), toDevice.m22());
    // The device's units are its logical dots (a printer's physical resolution may be finer).
    const QPaintDevice* device = painter.device();
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72.0;
    const double sheetPointsPerUnit = devicePerUnit * 72.0 / dpi;
    if (!(sheetPointsPerUnit > 0) || !std::isfinite(sheetPointsPerUnit))
        return kSmallestPrintedSize;
    // Qt gives a font set in points a whole number of its device's pixels, which with the
    // view fonts (ViewDrawing.h) is a whole number of the painter's units: 6.4 units would
    // print at 6, below the floor on Letter. A hair of rounding is allowed for, so that on A4
    // the floor stays 6.
    constexpr double kRounding = 1e-9;
    return std::ceil(kSmallestPrintedSize / sheetPointsPerUnit - kRounding);
}

QFont ReportPageFrame::headerFont(const QPainter& painter, const QString& sizeKey) const
{
    return pageFontOfSize(painter, std::max(pageFontSize(sizeKey), smallestReadableSize(painter)));
}

void ReportPageFrame::drawCentredText(QPainter& painter, const QString& text, const PageBox& box,
                                      const TextStyle& style) const
{
    if (text.isEmpty())
        return;
    const QRectF boxArea = paintRect(box);
    const QString held = holdHyphenatedWords(text);
    view::FittedText shown{style.font, held};
    if (!style.wrapToBox) {
        const QRectF room = boxArea.adjusted(kBoxInset, 0, -kBoxInset, 0);
        const qreal smallest = pageFontOfSize(painter, smallestReadableSize(painter)).pointSizeF();
        shown = view::fitInWidth(held, style.font, smallest, room.width(), room.height(), painter.device());
    }
    const QFontMetricsF metrics(shown.font, painter.device());
    QSizeF size = metrics.size(0, shown.text);
    int wrap = 0;
    if (style.wrapToBox && size.width() > boxArea.width()) {
        wrap = Qt::TextWordWrap;
        size = metrics.boundingRect(QRectF(0, 0, boxArea.width(), 0), wrap | int(style.lineAlignment), held).size();
    }
    const QPointF centre = boxArea.center();
    const QRectF rect(centre - QPointF(size.width() / 2, size.height() / 2), size);
    painter.save();
    painter.setFont(shown.font);
    painter.setPen(style.color);
    painter.drawText(rect, int(style.lineAlignment | Qt::AlignTop) | Qt::TextDontClip | wrap, shown.text);
    painter.restore();
}

void ReportPageFrame::drawBoxText(QPainter& painter, const QString& text, const PageBox& box,
                                  const TextStyle& style) const
{
    if (text.isEmpty())
        return;
    const QRectF rect = paintRect(box);
    // What does not fit ends with the last whole line: the box's clip would otherwise cut
    // the line below it through its letters.
    const QString fitted = view::wholeLinesText(holdHyphenatedWords(text), style.font, rect.size(), painter.device());
    painter.save();
    painter.setFont(style.font);
    painter.setPen(style.color);
    painter.drawText(rect, kBoxTextFlags, fitted);
    painter.restore();
}

QString ReportPageFrame::reportDateText(const QDateTime& time) const
{
    return resultDateText(time, settings().languageSet);
}

QString ReportPageFrame::footerText() const
{
    const QString& name = settings().user_name;
    const QString& telephone = settings().user_tel;
    if (!name.isEmpty() && !telephone.isEmpty())
        return name + QStringLiteral(" : ") + telephone;
    return name.isEmpty() ? telephone : name;
}

void ReportPageFrame::drawBackground(QPainter& painter, const QString& imageName) const
{
    drawImage(painter, imageName, {0, referencePageWidth, 0, referencePageHeight});
}

void ReportPageFrame::drawImage(QPainter& painter, const QString& imageName, const PageBox& box) const
{
    const QString path = view::imagePath(imageName);
    if (path.isEmpty())
        return;
    const QRectF target = paintRect(box);
    if (path.endsWith(QLatin1String(".svg"))) {
        // Its words drawn as text, so that they read back from the PDF.
        SvgPicture::fromFile(path).render(painter, target);
        return;
    }
    const QImage image(path);
    if (!image.isNull())
        painter.drawImage(target, image);
}

void ReportPageFrame::drawPersonName(QPainter& painter, const QString& name, const PageBox& box) const
{
    drawCentredText(painter, composedForDrawing(name), box,
                    {headerFont(painter, QLatin1String(pagekeys::userName))});
}

void ReportPageFrame::drawReportHeader(QPainter& painter, const UserInfo& person, const PPGResultInfo& result) const
{
    drawPersonName(painter, person.strName, ReportHeaderLayout::name);
    drawCentredText(painter, genderText(person.genderType) + QStringLiteral(" / ") + QString::number(person.age()),
                    ReportHeaderLayout::genderAge, {headerFont(painter, QLatin1String(pagekeys::userSexAge))});
    drawCentredText(painter, reportDateText(result.resultTime), ReportHeaderLayout::date,
                    {headerFont(painter, QLatin1String(pagekeys::resultTime))});
}

void ReportPageFrame::drawCommentSlot(QPainter& painter, const QString& text, const PageBox& box,
                                      const PageBox& notice) const
{
    if (text.isEmpty())
        return;
    PageBox area = box;
    if (printsNotice() && notice.y1 > area.y1)
        area.y2 = std::min(area.y2, notice.y1);
    const QRectF rect = paintRect(area);
    double points = pageFontSize(QLatin1String(pagekeys::commentFont));
    QFont font = pageFontOfSize(painter, points);
    while (points - kCommentSizeStep >= kSmallestCommentSize) {
        const QFontMetricsF metrics(font, painter.device());
        if (metrics.boundingRect(rect, kBoxTextFlags, text).height() <= rect.height())
            break;
        points -= kCommentSizeStep;
        font = pageFontOfSize(painter, points);
    }
    drawBoxText(painter, text, area, {font});
}

void ReportPageFrame::drawFooter(QPainter& painter, const PageBox& box) const
{
    drawBoxText(painter, footerText(), box, {pageFont(painter, QLatin1String(pagekeys::commentFont))});
}

bool ReportPageFrame::printsNotice() const
{
    return settings().languageSet == LanguageType::KOREAN && settings().noticeMode == NoticeMode::NoticeMODE;
}

void ReportPageFrame::drawNotice(QPainter& painter, const PageBox& box) const
{
    if (!printsNotice())
        return;
    drawBoxText(painter, settings().noticeComment, box, {pageFontOfSize(painter, kNoticeFontSize)});
}

QString ReportPageFrame::commentSlotText(bool usableBeats, const std::function<QString()>& note,
                                         const std::function<QString()>& generated) const
{
    const bool typedNote = settings().commentMode == CommentMode::INPUTMODE;
    if (usableBeats)
        return typedNote ? note() : generated();
    const QString noteText = typedNote ? note() : QString();
    return noteText.isEmpty() ? noUsableBeatsNotice() : noUsableBeatsNotice() + QStringLiteral("\n\n") + noteText;
}

} // namespace tessarin
