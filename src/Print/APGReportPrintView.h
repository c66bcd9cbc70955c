#pragma once
// The printed APG report: the person, the representative pulse beat and its APG beat with
// the a..e waves, the mean heart rate, the wave-type picture and caption, the SP and RBV
// scores as numbers and bars, the share of beats in each wave-type class, the comment (or
// the operator's note), the footer and, in Korean, the notice.
//
// Built by the APG result screen's print button for one job, after the result has been
// analysed; a person, a record or an analysis missing prints a blank page.
#include "PPGResultInfo.h"
#include "ReportPageFrame.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tessarin {

class PrintBarGraphView;
class ScrollGraphView;

// The page's boxes on the reference page.
struct APGReportLayout {
    static constexpr PageBox ptgGraph{98, 597, 545, 718};
    static constexpr PageBox apgGraph{646, 1143, 545, 718};
    static constexpr PageBox meanHeartRate{217, 338, 811, 899};
    static constexpr PageBox waveTypeCaption{217, 338, 925, 1011};
    static constexpr PageBox waveTypePicture{366, 601, 800, 1038};
    static constexpr PageBox spScore{779, 870, 841, 907};
    static constexpr PageBox spGraph{870, 1148, 841, 907};
    static constexpr PageBox rbvScore{779, 870, 907, 973};
    static constexpr PageBox rbvGraph{870, 1148, 907, 973};
    static constexpr std::array<double, 8> typeColumnBounds{233, 364, 495, 626, 757, 888, 1019, 1148};
    static constexpr double typeRowTop = 1135;
    static constexpr double typeRowBottom = 1176;
    static constexpr PageBox comment{100, 1143, 1413, 1665};
    static constexpr PageBox notice{100, 1143, 1620, 1651};
    static constexpr PageBox footer{108, 1133, 1668, 1707};
};

class APGReportPrintView final : public ReportPageFrame {
public:
    APGReportPrintView(std::shared_ptr<UserInfo> userInfo, std::shared_ptr<PPGResultInfo> resultInfo,
                       const QRectF& frame, std::shared_ptr<const SetInfo> settings);
    ~APGReportPrintView() override;

    std::shared_ptr<UserInfo> userInfo;
    std::shared_ptr<PPGResultInfo> resultInfo;
    // The operator's note on a result, read in typed-note mode only; the note file by default.
    std::function<QString(const PPGResultInfo&)> loadComment;

    void draw(QPainter& painter) override;

    // The seven shares of the wave-type classes, the result's own class in blue.
    void drawTypeValues(QPainter& painter, const std::vector<double>& dtype, std::int32_t type);
    // The picture "Print_Wavetype_<n>" and its caption, n = type + 1 for 0..5, else 7.
    void drawWaveType(QPainter& painter, std::int32_t type);

    // The graphs as the last drawing left them, for tests.
    const ScrollGraphView& pulseGraph() const { return *ptgGraph; }
    const ScrollGraphView& accelerationGraph() const { return *apgGraph; }
    const PrintBarGraphView& spBar() const { return *spGraph; }
    const PrintBarGraphView& rbvBar() const { return *rbvGraph; }

private:
    void fillCurves(const PPGResult& result);
    void emptyGraphs();
    QString generatedComment(const PPGResult& result) const;
    void paintGraphs(QPainter& painter) const;

    std::unique_ptr<ScrollGraphView> ptgGraph;
    std::unique_ptr<ScrollGraphView> apgGraph;
    std::unique_ptr<PrintBarGraphView> spGraph;
    std::unique_ptr<PrintBarGraphView> rbvGraph;
};

// The image name of the printed wave-type picture and the caption's number for a type.
std::int32_t waveTypeNumber(std::int32_t type);

} // namespace tessarin
