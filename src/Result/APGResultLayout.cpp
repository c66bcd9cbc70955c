// Where the APG result screen's controls sit on the 1366 x 768 design. The panels of the
// background picture "report_apg" frame the three columns.
#include "APGResultViewController.h"

#include "BarGraphView.h"
#include "CustomPopUpButton.h"
#include "PictureView.h"
#include "QvHoverNSButton.h"
#include "ScrollGraphView.h"
#include "ViewDrawing.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace tessarin {
namespace {

// Row r of the type table starts at 136 + 33r, so row 2 starts at 202. The rows stack down from
// just under the wave-type caption.
constexpr int kRowTop = 136;
constexpr int kRowHeight = 33;
// Used by all three columns of the type table.
constexpr qreal kTableFont = 14;

} // namespace

void APGResultViewController::buildLayout()
{
    buildHeader(QStringLiteral("IDS_SCREEN_APG_TITLE"));

    addCaption(QStringLiteral("IDS_SCREEN_PULSE_WAVE"), {46, 100, 580, 26}, 14);
    ptgGraph = new ScrollGraphView(this);
    place(ptgGraph, {46, 128, 578, 232});
    // Placed over the pulse-wave graph's area, so the notice stands on the empty graph. It is
    // wrapped because it may be longer than one line.
    lbNoBeats = addLabel({66, 150, 538, 188}, 16, Qt::AlignCenter, Qt::black, true);
    lbNoBeats->setWordWrap(true);
    addCaption(QStringLiteral("IDS_SCREEN_APG_WAVE"), {46, 384, 580, 26}, 14);
    apgGraph = new ScrollGraphView(this);
    place(apgGraph, {46, 412, 578, 256});

    addCaption(QStringLiteral("IDS_SCREEN_WAVE_TYPE"), {670, 100, 330, 26}, 14);
    // Each row has three labels side by side: the numbered type, its word, and its share, which is
    // right-aligned at 1000.
    for (int row = 0; row < typeRows; ++row) {
        const int top = kRowTop + row * kRowHeight;
        const auto i = std::size_t(row);
        lbTypeArray[i] = addLabel({670, top, 96, kRowHeight}, kTableFont, Qt::AlignLeft);
        lbTypeCommentArray[i] = addLabel({768, top, 150, kRowHeight}, kTableFont, Qt::AlignLeft);
        lbTypeValueArray[i] = addLabel({920, top, 80, kRowHeight}, kTableFont, Qt::AlignRight);
    }
    imgType = new PictureView(this);
    place(imgType, {670, 372, 220, 150});
    // To the right of the wave-type picture, which it captions with the measured type.
    lbTypeValue = addLabel({892, 420, 110, 40}, 17, Qt::AlignCenter, Qt::black, true);

    addCaption(QStringLiteral("IDS_SCREEN_SP"), {670, 532, 150, 26}, 14);
    // The value and level share the caption's row, and the bar sits beneath it, a little wider
    // than the text column.
    lbSPValue = addLabel({820, 532, 56, 26}, 16, Qt::AlignRight, Qt::black, true);
    lbSPLevel = addLabel({884, 532, 118, 26}, 13, Qt::AlignLeft);
    spGraph = new BarGraphView(this);
    place(spGraph, {664, 560, 342, 40});
    addCaption(QStringLiteral("IDS_SCREEN_RBV"), {670, 604, 150, 26}, 14);
    lbRBVValue = addLabel({820, 604, 56, 26}, 16, Qt::AlignRight, Qt::black, true);
    lbRBVLevel = addLabel({884, 604, 118, 26}, 13, Qt::AlignLeft);
    rbvGraph = new BarGraphView(this);
    place(rbvGraph, {664, 632, 342, 40});

    addCaption(QStringLiteral("IDS_SCREEN_COMMENT"), {1040, 100, 290, 26}, 14);
    // The text colours are fixed black on white and there is no frame, so the note sits on the
    // background's comment panel.
    tvComment = new QPlainTextEdit(this);
    tvComment->setObjectName(QStringLiteral("tvComment"));
    tvComment->setFrameShape(QFrame::NoFrame);
    QPalette palette = tvComment->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    tvComment->setPalette(palette);
    place(tvComment, {1040, 130, 290, 538}, 15);

    // The constructor connects btnMain, btnNext, btnBack and btnPrint right after buildLayout, so
    // they must be set by then.
    buildNavigationButtons();
}

} // namespace tessarin
