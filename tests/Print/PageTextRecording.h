#pragma once
// The texts a page draws, as its painter hands them to the paint engine: the page drawn as the
// print job draws it, onto a 72-dpi A4 sheet that keeps the text and nothing else. What a
// page's PDF must read back as, taken from the page itself rather than from a list.
#include "DrawnText.h"
#include "ReportPageFrame.h"

#include <QStringList>

namespace tessarin::testing {

// The print job's A4 sheet: 595 x 842 points at 72 dpi, so that every text is fitted as on paper.
class RecordingSheet final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<DrawnRun>& runs() const { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 595;
        case PdmHeight: return 842;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable TextRecordingEngine m_engine;
};

// Every run of text `page` draws, in drawing order.
inline QStringList textsDrawn(ReportPageFrame& page)
{
    RecordingSheet sheet;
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
