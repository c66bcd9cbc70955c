#pragma once
// The printed HRV report: the person, the heart rate of every kept beat with the mean and
// one deviation either side, the mean heart rate, the ectopic beats and the stress score,
// thirteen bars (the four spectral powers on a natural-log scale, the normalised LF and HF
// shares, the TP, LF and HF scores, the balance marker and the PSI, MSI and SDNN index
// bars), the person's reference range on the six spectral bars, the comment (or the
// operator's note), the footer and, in Korean, the notice.
//
// Built by the HRV result screen's print button with the reference range of its last load.
#include "PPGResultInfo.h"
#include "RefRecords.h"
#include "ReportPageFrame.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tessarin {

class PrintBarGraphView;
class ScrollGraphView;

struct HRVReportLayout {
    static constexpr PageBox hrvGraph{137, 601, 501, 740};
    static constexpr PageBox meanHeartRate{826, 1124, 533, 592};
    static constexpr PageBox artifact{826, 1124, 649, 710};
    static constexpr PageBox stressScore{341, 601, 1107, 1180};
    static constexpr PageBox comment{100, 1143, 1304, 1651};
    static constexpr PageBox notice{100, 1143, 1620, 1651};
    static constexpr PageBox footer{108, 1133, 1668, 1707};
    // The thirteen bars, in the order of HRVReportPrintView::Bar.
    static constexpr std::array<PageBox, 13> bars{{
        {137, 195, 824, 1061}, {195, 253, 824, 1061}, {253, 313, 824, 1061}, {313, 374, 824, 1061},
        {384, 491, 824, 1061}, {491, 601, 824, 1061},
        {799, 1148, 822, 874}, {799, 1148, 874, 923}, {799, 1148, 923, 973}, {799, 1148, 1011, 1061},
        {799, 1148, 1108, 1158}, {799, 1148, 1158, 1207}, {799, 1148, 1207, 1257},
    }};
};

class HRVReportPrintView final : public ReportPageFrame {
public:
    // The thirteen bars in the order of the bar table.
    enum Bar {
        tpGraph, vlfGraph, lfGraph, hfGraph, snsGraph, pnsGraph,
        tpScoreGraph, lfScoreGraph, hrScoreGraph, ratioGraph, psiGraph, msiGraph, sdnnGraph,
        barCount
    };

    HRVReportPrintView(std::shared_ptr<UserInfo> userInfo, std::shared_ptr<PPGResultInfo> resultInfo,
                       std::optional<engine::_REFRANGE> refRange, const QRectF& frame,
                       std::shared_ptr<const SetInfo> settings);
    ~HRVReportPrintView() override;

    std::shared_ptr<UserInfo> userInfo;
    std::shared_ptr<PPGResultInfo> resultInfo;
    std::optional<engine::_REFRANGE> refRange;
    // The operator's note on a result, read in typed-note mode only; the note file by default.
    std::function<QString(const PPGResultInfo&)> loadComment;

    void draw(QPainter& painter) override;

    // Places the balance value on the balance bar, in percent of the printed bar's width.
    void setBalanceBar(double ratioScore);

    const ScrollGraphView& heartRateGraph() const { return *hrvGraph; }
    const PrintBarGraphView& bar(Bar which) const { return *bars_[std::size_t(which)]; }

private:
    void drawHeartRateTrend(const PPGResult& result);
    void setReferenceGuides();
    void setBarValues(const PPGResult& result);
    void emptyGraphs();
    QString generatedComment(const PPGResult& result) const;
    void paintGraphs(QPainter& painter) const;

    std::unique_ptr<ScrollGraphView> hrvGraph;
    std::array<std::unique_ptr<PrintBarGraphView>, barCount> bars_;
};

} // namespace tessarin
