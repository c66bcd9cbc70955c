#pragma once
// Tool tips of names wider than a screen, seen on the two screens of a tip suite
// (TipScreens.json: 1600 x 1000 at the origin, 800 x 600 to its right) in each language's tip
// font: the names, and the check that each tip opens on the screen under the mouse, stands
// inside it and draws the whole name, while a name that fits one line of a tip keeps the tip it
// had before tips were measured.
#include "DrawnText.h"
#include "InterfaceLanguage.h"
#include "LongTexts.h"
#include "PlainAsRichText.h"
#include "ToolTipOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tessarin::testing {

// Names that 80 letters a line take past an 800-pixel screen: the widest Latin letters, one
// word with no space to break at, and a name pasted with tabs, each of which draws to the next
// tab stop.
inline const QString kWideTipNames[] = {
    QString(300, u'W'),
    QString(300, u'M'),
    repeatedTo(QStringLiteral("Kraftfahrzeughaftpflichtversicherung"), 300),
    repeatedTo(QStringLiteral("A\t"), 80),
};

// Names too long for a header's label or a table's cell, at the smallest type they are set in,
// but short for one line of a tip on either screen; one with a tab.
inline const QString kOneLineTipNames[] = {
    QStringLiteral("Maximilian-Alexander Schwarzenberg-Württemberg-Hohenlohe-Ingelfingen"),
    hangulSyllables(38),
    QStringLiteral("Kim\tMaximilian-Alexander Schwarzenberg-Württemberg-Hohenlohe"),
};

// Both lists, for a table to hold.
inline QStringList tipTestNames()
{
    QStringList names(std::begin(kWideTipNames), std::end(kWideTipNames));
    names.append(QStringList(std::begin(kOneLineTipNames), std::end(kOneLineTipNames)));
    return names;
}

// The suite's screens, the small one first; a test fails where the suite was started on other
// ones.
inline std::vector<QScreen*> tipScreens()
{
    std::vector<QScreen*> screens;
    for (const QSize size : {QSize(800, 600), QSize(1600, 1000)}) {
        const QList<QScreen*> all = QGuiApplication::screens();
        const auto found = std::find_if(all.begin(), all.end(), [&](QScreen* s) { return s->size() == size; });
        EXPECT_NE(found, all.end()) << "no screen of " << size.width() << " x " << size.height()
                                    << ": the suite runs on tests/support/TipScreens.json";
        if (found != all.end())
            screens.push_back(*found);
    }
    return screens;
}

// The window of `shown` moved onto `screen`, `shown`'s top left corner at the screen's. A window
// not on show is told its screen, since only a shown window follows a move to another.
inline void placeOn(QWidget& shown, QScreen& screen)
{
    QWidget& window = *shown.window();
    window.setScreen(&screen);
    window.move(window.pos() + screen.availableGeometry().topLeft() - shown.mapToGlobal(QPoint()));
    QCoreApplication::processEvents();
    ASSERT_EQ(window.screen(), &screen) << window.screen()->name().toStdString() << " holds the window at "
                                        << window.x() << "," << window.y() << " " << window.width() << "x"
                                        << window.height();
}

// The tip on show opened on `screen`, stands inside the room it has there and draws every
// character of `text`, in order, each line inside the tip (a tab draws room, not a letter).
inline void expectTipWholeOn(const QScreen& screen, QString text)
{
    text.remove(u'\t');
    const ShownTip tip = shownTip();
    ASSERT_TRUE(tip.shown);
    EXPECT_EQ(tip.screen, screen.geometry()) << "the tip opened on another screen";
    EXPECT_TRUE(screen.availableGeometry().contains(tip.geometry))
        << tip.geometry.x() << "," << tip.geometry.y() << " " << tip.geometry.width() << "x" << tip.geometry.height()
        << " on " << screen.name().toStdString();
    EXPECT_EQ(tip.lines.join(QString()).toStdString(), text.toStdString()) << tip.lines.join(u'|').toStdString();
    EXPECT_EQ(tip.runsOutside, 0);
}

// Where a name shows: the widget that shows its tip, and the area of it the name stands in.
struct ShownName {
    QWidget& widget;
    QRect area;
};

// With the window of `showName`'s widget on each of the suite's screens, in each language's tip
// font: the tip over each wide name, where it begins and in its middle, stands whole on that
// screen, and the tip over each one-line name is the one plainAsRichText alone makes of it, on
// one line, so drawn as tips were before they were measured. `showName` puts a name on show.
inline void expectNameTipsOnEveryScreen(const std::function<ShownName(const QString& name)>& showName)
{
    InterfaceLanguage language;
    for (QScreen* screen : tipScreens()) {
        ASSERT_NO_FATAL_FAILURE(placeOn(showName(kOneLineTipNames[0]).widget, *screen));
        for (const char* code : kInterfaceLanguages) {
            InterfaceLanguage::use(QLatin1String(code));
            for (const QString& name : tipTestNames()) {
                SCOPED_TRACE(std::string(code) + " on " + screen->name().toStdString() + ": "
                             + name.left(12).toStdString() + "…");
                const auto [widget, area] = showName(name);
                const QPoint begins(area.left() + 2, area.center().y());
                ASSERT_TRUE(screen->geometry().contains(widget.mapToGlobal(begins))) << "the name is off the screen";
                if (std::find(std::begin(kOneLineTipNames), std::end(kOneLineTipNames), name)
                    != std::end(kOneLineTipNames)) {
                    ASSERT_FALSE(shownToolTip(widget, area.center()).isEmpty());
                    EXPECT_EQ(shownTip().lines.size(), 1);
                    EXPECT_EQ(QToolTip::text().toStdString(), plainAsRichText(name).toStdString());
                    continue;
                }
                for (const QPoint at : {begins, area.center()}) {
                    ASSERT_FALSE(shownToolTip(widget, at).isEmpty());
                    expectTipWholeOn(*screen, name);
                }
            }
        }
    }
    QToolTip::hideText();
}

} // namespace tessarin::testing
