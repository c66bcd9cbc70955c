// Both result screens drawn at their design size in two languages, with their background
// and title in the picture; saved as PNG files when TESSARIN_SCREENSHOT_DIR names a folder,
// so that a developer can look at them.
#include "APGResultViewController.h"
#include "Console.h"
#include "HRVResultViewController.h"
#include "Localize.h"
#include "ResultScreenTestSupport.h"
#include "ResultScreenFrame.h"
#include "WidgetScreenshot.h"

#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cmath>

namespace tessarin::testing {
namespace {

// Builds its own world with no fixture, so the language is set and reset within the test.
TEST(ResultScreenshotTest, BothScreensInTwoLanguages)
{
    ConsoleCapture console;
    ResultScreenWorld world;
    world.source.files = {kApgOldest, kHrvMiddle, kApgNewest};
    // Starts from a full APG analysis and adds HRV values, so both screens have every number to
    // show.
    PPGResult hrv = apgAnalysis(3);
    hrv.mhrt = 72.4;
    hrv.maxHrt = 88;
    hrv.minHrt = 61;
    hrv.artifact = 1;
    hrv.stressScore = 47;
    // These 200 intervals follow the three from apgAnalysis: 830 plus 60·sin truncated toward
    // zero, so each lies between 770 and 890.
    for (int i = 0; i < 200; ++i)
        hrv.nInterval.push_back(830 + std::int64_t(60 * std::sin(i / 4.0)));
    hrv.tp = 1800;
    hrv.vlf = 700;
    hrv.lf = 500;
    hrv.hf = 420;
    hrv.LFNorm = 54;
    hrv.HFNorm = 46;
    hrv.TPScore = 55;
    hrv.LFScore = 48;
    hrv.HFScore = 62;
    hrv.RatioScore = 30;
    hrv.psiScore = 45;
    hrv.msiScore = 52;
    hrv.sdnnScore = 60;
    world.source.analyses[kHrvMiddle] = hrv;
    world.source.analyses[kApgNewest] = apgAnalysis(2);
    for (const QString code : {"en", "ko"}) {
        Localize::setCurrentLanguage(code);
        // Each language starts with an empty shared list.
        world.state.selectedResults.clear();
        // Index 0 is kApgNewest with its APG analysis; index 1 below is kHrvMiddle with the HRV
        // values set above.
        world.state.selectedResultIndex = 0;
        APGResultViewController apg(world.services());
        apg.resize(kResultDesignSize);
        apg.willAppear();
        apg.runPendingLoad();
        expectResultScreenFrame(saveScreenshot(apg, QStringLiteral("apg_result_designed_") + code),
                                kApgAccentColor);

        world.state.selectedResultIndex = 1;
        HRVResultViewController hrvScreen(world.services());
        hrvScreen.resize(kResultDesignSize);
        hrvScreen.willAppear();
        hrvScreen.runPendingLoad();
        expectResultScreenFrame(saveScreenshot(hrvScreen, QStringLiteral("hrv_result_designed_") + code),
                                kHrvAccentColor);
    }
    // Puts the default language back for later tests.
    Localize::resetCurrentLanguageToDefault();
}

} // namespace
} // namespace tessarin::testing
