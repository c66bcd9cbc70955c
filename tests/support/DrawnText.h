#pragma once
// The texts a widget draws, as Qt hands them to the paint engine: each run of text with the
// point of its baseline in the widget's coordinates. A view's cell shows what it draws, not
// what its model holds, so the words cut off or elided show here and nowhere else; and a tool
// tip shows what its label draws, not the text it was given, which Qt may read as markup.
#include <QApplication>
#include <QHelpEvent>
#include <QPaintEngine>
#include <QPaintEngineState>
#include <QPaintDevice>
#include <QPainter>
#include <QTextItem>
#include <QToolTip>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tessarin::testing {

struct DrawnRun {
    QPointF baseline;
    QString text;
};

// Records text only: everything else a widget draws is dropped.
class TextRecordingEngine final : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // QPaintEngine's own polygon functions call each other: one of them must draw.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& point, const QTextItem& item) override
    {
        runs.push_back({m_transform.map(point), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnRun> runs;

private:
    QTransform m_transform;
};

// A surface of `size` device pixels at `dpi` that keeps the text drawn on it and nothing else:
// a screen's 96 dpi for a widget, the print job's 72 dpi for a sheet of paper in points.
class TextRecordingDevice final : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size, int dpi = 96) : m_size(size), m_dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<DrawnRun>& runs() const { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / m_dpi);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / m_dpi);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    int m_dpi;
    mutable TextRecordingEngine m_engine;
};

// Every run of text `widget` draws when it paints itself and its children.
inline std::vector<DrawnRun> drawnText(QWidget& widget)
{
    TextRecordingDevice device(widget.size());
    widget.render(&device);
    return device.runs();
}

// The runs joined in reading order: line by line from the top, each from the left.
inline QString joinedInReadingOrder(std::vector<DrawnRun> runs)
{
    std::sort(runs.begin(), runs.end(), [](const DrawnRun& a, const DrawnRun& b) {
        return std::pair(a.baseline.y(), a.baseline.x()) < std::pair(b.baseline.y(), b.baseline.x());
    });
    QString joined;
    for (const DrawnRun& run : runs)
        joined += run.text;
    return joined;
}

// The tool tip on show, as its label draws it (markup read as such draws no brackets, an image
// draws no text); empty when none shows.
inline QString drawnToolTip()
{
    if (!QToolTip::isVisible())
        return {};
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->inherits("QTipLabel") && shown->isVisible())
            return joinedInReadingOrder(drawnText(*shown));
    return {};
}

// The tool tip `widget` shows for its point `at`, as the mouse resting there would show it, and
// as it is drawn; empty when it shows none.
inline QString shownToolTip(QWidget& widget, QPoint at)
{
    QToolTip::hideText();
    QHelpEvent resting(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &resting);
    return drawnToolTip();
}

} // namespace tessarin::testing
