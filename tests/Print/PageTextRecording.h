#pragma once
// The texts a page draws, as its painter hands them to the paint engine: the page drawn as the
// print job draws it, onto a 72-dpi A4 sheet that keeps the text and nothing else. What a
// page's PDF must read back as, taken from the page itself rather than from a list.
#include "DrawnText.h"
#include "ReportPageFrame.h"

#include <QStringList>

namespace tessarin::testing {

// Every run of text `page` draws, in drawing order.
inline QStringList textsDrawn(ReportPageFrame& page)
{
    // The print job's A4 sheet: 595 x 842 points at 72 dpi, so that every text is fitted as on paper.
    TextRecordingDevice sheet(QSize(595, 842), 72);
    page.prepare();
    QPainter painter(&sheet);
    painter.translate(page.frame().topLeft());
    page.draw(painter);
    painter.end();
    QStringList texts;
    for (const DrawnRun& run : sheet.runs())
        texts.append(run.text);
    return texts;
}

} // namespace tessarin::testing
