#pragma once
// The navigation row of a result screen, driven as the operator drives it: for each case a
// fresh screen is shown, its Next, Back, Main and Print buttons are pressed, and the tabs
// they asked for and the page they printed are checked.
#include "ResultScreenTestSupport.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace tessarin::testing {

struct NavigationCase {
    MeasureMode mode;
    int shown;   // -1: an empty list
    const char* next;
    const char* back;
};

template <typename Screen>
void expectNavigationByButtons(ResultScreenWorld& world, std::span<const NavigationCase> cases)
{
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << ", shown " << c.shown);
        world.state.masureMode = c.mode;
        world.state.selectedResults.clear();
        world.source.files = c.shown < 0 ? QStringList{} : QStringList{kApgOldest, kHrvMiddle, kApgNewest};
        world.state.selectedResultIndex = std::max(c.shown, 0);
        world.tabs.clear();
        const std::size_t printedBefore = world.printer.printed.size();
        Screen screen(world.services());
        screen.willAppear();
        screen.runPendingLoad();
        for (const char* name : {"btnNext", "btnBack", "btnMain", "btnPrint"}) {
            auto* button = screen.template findChild<QAbstractButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            button->click();
        }
        EXPECT_EQ(world.tabs, (QStringList{c.next, c.back, QStringLiteral("mainTab")}));
        // A shown result is printed; an empty list has nothing to print.
        EXPECT_EQ(world.printer.printed.size() - printedBefore, c.shown < 0 ? 0u : 1u);
    }
}

} // namespace tessarin::testing
