// Where the HRV result screen's controls sit on the 1366 x 768 design. The panels of the
// background picture "report_hrv" frame the four groups.
#include "HRVResultViewController.h"

#include "BarGraphView.h"
#include "CustomPopUpButton.h"
#include "QvHoverNSButton.h"
#include "ScrollGraphView.h"

#include <QLabel>

namespace tessarin {
namespace {

// The six spectral bars start at x 52, 140, 228, 316, 404 and 492; each is 72 px wide, so the last
// ends at 564, inside the spectrum caption that runs from 46 to 576.
constexpr int kSpectralLeft = 52;
constexpr int kSpectralStep = 88;
// Score rows start at the spectral bars' top (402) and step 39 px with 36 px rows; the seventh row
// starts at 402 + 6 * 39 = 636 and ends at 672.
constexpr int kScoreTop = 402;
constexpr int kScoreStep = 39;

} // namespace

void HRVResultViewController::buildLayout()
{
    buildHeader(QStringLiteral("IDS_SCREEN_HRV_TITLE"));

    addCaption(QStringLiteral("IDS_SCREEN_MEAN_HR"), {46, 100, 340, 24}, 14);
    // Only the value labels are kept in members so the screen can fill and clear them; the
    // captions' return values are not stored.
    lbHRT = addLabel({46, 126, 150, 72}, 46, Qt::AlignLeft, Qt::black, true);
    addCaption(QStringLiteral("IDS_SCREEN_BPM"), {200, 160, 90, 30}, 15, Qt::AlignLeft, false);
    addCaption(QStringLiteral("IDS_SCREEN_MAX_HR"), {46, 206, 170, 26}, 13, Qt::AlignLeft, false);
    lbMaxHRT = addLabel({220, 206, 80, 26}, 16, Qt::AlignRight, Qt::black, true);
    addCaption(QStringLiteral("IDS_SCREEN_BPM"), {306, 206, 90, 26}, 12, Qt::AlignLeft, false);
    addCaption(QStringLiteral("IDS_SCREEN_MIN_HR"), {46, 236, 170, 26}, 13, Qt::AlignLeft, false);
    lbMinHRT = addLabel({220, 236, 80, 26}, 16, Qt::AlignRight, Qt::black, true);
    addCaption(QStringLiteral("IDS_SCREEN_BPM"), {306, 236, 90, 26}, 12, Qt::AlignLeft, false);
    addCaption(QStringLiteral("IDS_SCREEN_ARTIFACT"), {46, 266, 170, 26}, 13, Qt::AlignLeft, false);
    lbArtifact = addLabel({220, 266, 80, 26}, 16, Qt::AlignRight, Qt::black, true);
    addCaption(QStringLiteral("IDS_SCREEN_STRESS"), {46, 300, 170, 40}, 15);
    lbStressScore = addLabel({200, 296, 100, 44}, 26, Qt::AlignRight, Qt::black, true);

    addCaption(QStringLiteral("IDS_SCREEN_HR_GRAPH"), {440, 100, 880, 24}, 14);
    hrvGraph = new ScrollGraphView(this);
    place(hrvGraph, {440, 128, 880, 212});
    // The no-beats notice lies inside the graph's frame (480..1280 within 440..1320) and is
    // created after the graph, so as a later sibling it stacks above it; word wrap lets a long
    // notice break within its 800 px.
    lbNoBeats = addLabel({480, 150, 800, 168}, 17, Qt::AlignCenter, Qt::black, true);
    lbNoBeats->setWordWrap(true);

    addCaption(QStringLiteral("IDS_SCREEN_SPECTRUM"), {46, 370, 530, 24}, 13);
    const std::array<const char*, verticalBarCount> spectralKeys{"IDS_SCREEN_TP", "IDS_SCREEN_VLF", "IDS_SCREEN_LF",
                                                                 "IDS_SCREEN_HF", "IDS_SCREEN_SNS", "IDS_SCREEN_PNS"};
    // The pointer-to-member array lets the loop create each bar and store it in its named member;
    // its order must match spectralKeys and the order setUpBars uses for verticalBars_.
    std::array<BarGraphView**, verticalBarCount> spectral{&tpGraph, &vlfGraph, &lfGraph,
                                                          &hfGraph, &snsGraph, &pnsGraph};
    for (int i = 0; i < verticalBarCount; ++i) {
        const int left = kSpectralLeft + i * kSpectralStep;
        *spectral[std::size_t(i)] = new BarGraphView(this);
        place(*spectral[std::size_t(i)], {left, 402, 72, 226});
        // The 88 px caption starts 8 px left of the 72 px bar, so its centre (left + 36) sits
        // under the bar's centre.
        addCaption(QString::fromLatin1(spectralKeys[std::size_t(i)]), {left - 8, 632, 88, 40}, 12, Qt::AlignCenter);
    }

    addCaption(QStringLiteral("IDS_SCREEN_SCORES"), {620, 370, 700, 24}, 14);
    const std::array<const char*, horizontalBarCount> scoreKeys{
        "IDS_SCREEN_TP_SCORE", "IDS_SCREEN_LF_SCORE", "IDS_SCREEN_HF_SCORE", "IDS_SCREEN_BALANCE",
        "IDS_SCREEN_PSI",      "IDS_SCREEN_MSI",      "IDS_SCREEN_SDNN"};
    std::array<BarGraphView**, horizontalBarCount> scores{&tpScoreGraph, &lfScoreGraph, &hrScoreGraph, &rationGraph,
                                                          &psiGraph,     &msiGraph,     &sdnnGraph};
    for (int i = 0; i < horizontalBarCount; ++i) {
        const int top = kScoreTop + i * kScoreStep;
        const auto index = std::size_t(i);
        addCaption(QString::fromLatin1(scoreKeys[index]), {620, top, 246, 36}, 13, Qt::AlignLeft, false);
        *scores[index] = new BarGraphView(this);
        place(*scores[index], {866, top, 306, 36});
        // Each row's state label goes into scoreStates_ at the same index as scoreKeys, which is
        // the index showStates fills.
        scoreStates_[index] = addLabel({1180, top, 146, 36}, 13, Qt::AlignLeft, Qt::black, true);
    }

    buildNavigationButtons();
}

} // namespace tessarin
