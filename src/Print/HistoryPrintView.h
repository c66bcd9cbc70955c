#pragma once
// The printed history page: the person's five-result window as thirteen trend rows (the
// three APG rows above the ten HRV rows), one column per result with its date, the newest
// at the right; the footer and, in Korean, the notice. Both history screens print it.
//
// The window, every row's value and label and the balance point come from the history
// rows of the model (HistoryRows.h), so a result reads the same on screen and on paper;
// the page's own are its boxes, fonts and colours. Results of the window that were never
// analysed are analysed in `prepare`, once per job, and the analysis is kept in the shared
// result; one that cannot be analysed leaves its column without a date and its rows with
// gaps, and is tried again by the next screen.
#include "HistoryRows.h"
#include "PPGResultInfo.h"
#include "ReportPageFrame.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tessarin {

class LineGraphView;

struct HistoryPrintLayout {
    static constexpr PageBox nameTitle{104, 197, 244, 300};
    static constexpr PageBox name{197, 455, 244, 300};
    static constexpr PageBox genderTitle{455, 601, 244, 300};
    static constexpr PageBox gender{601, 812, 244, 300};
    static constexpr PageBox ageTitle{812, 928, 244, 300};
    static constexpr PageBox age{928, 1135, 244, 300};
    static constexpr std::array<double, 6> historyColumnBounds{275, 447, 620, 792, 964, 1135};
    static constexpr double dateTop = 397;
    static constexpr double dateBottom = 470;
    static constexpr double rowTitleLeft = 104;
    static constexpr double graphLeft = 275;
    static constexpr double graphRight = 1135;
    // Top and bottom of each of the thirteen rows, in the order of history::historyRows().
    static constexpr std::array<std::pair<double, double>, 13> rows{{
        {470, 531}, {531, 592}, {592, 654},
        {715, 776}, {776, 837}, {837, 899}, {899, 958}, {958, 1019}, {1019, 1081}, {1081, 1142},
        {1142, 1203}, {1203, 1264}, {1264, 1325},
    }};
    static constexpr PageBox notice{110, 1135, 1620, 1651};
    static constexpr PageBox footer{108, 1133, 1662, 1707};

    static PageBox dateBox(std::int64_t column);
    static PageBox rowTitleBox(std::size_t row);
    static PageBox graphBox(std::size_t row);
};

class HistoryPrintView final : public ReportPageFrame {
public:
    // Analyses one stored measurement; nothing when its samples cannot be read.
    using Analyzer = std::function<std::optional<PPGResult>(const UserInfo&, const QString& filename, MeasureMode)>;

    HistoryPrintView(std::shared_ptr<UserInfo> userInfo, PPGResultList results, std::int64_t selectedIndex,
                     const QRectF& frame, std::shared_ptr<const SetInfo> settings, Analyzer analyze);
    ~HistoryPrintView() override;

    std::shared_ptr<UserInfo> userInfo;
    PPGResultList results;          // newest first, the history screen's own list
    std::int64_t selectedIndex = 0;   // the window's start
    std::int32_t artifactMax = 5;

    // Analyses the window's results that have no analysis yet.
    void prepare() override;
    void draw(QPainter& painter) override;

    // The row graphs as the last drawing left them, in row order, for tests.
    const LineGraphView& graph(history::HistoryRowId row) const { return *graphs_[std::size_t(row)]; }

    // "history_lable_szie" read as a whole number, else 6.
    static double pointLabelSize();

private:
    bool hasData() const;
    void drawHeader(QPainter& painter) const;
    void drawRowTitles(QPainter& painter) const;
    void emptyGraphs();
    void fillColumns(QPainter& painter);
    QString dateLabel(const PPGResultInfo& result) const;
    void paintGraphs(QPainter& painter) const;

    Analyzer analyze_;
    std::array<std::unique_ptr<LineGraphView>, 13> graphs_;
};

} // namespace tessarin
