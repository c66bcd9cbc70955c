#pragma once
// What the background picture of every result and history screen draws in the same places
// of the 1366 x 768 design: the blue rule under the header and, before the title, an accent
// in the colour of the analysis. A screen drawn without its background shows neither, and a
// screen without its title shows no ink where the title goes.
#include "ResultScreenLayout.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <cstdlib>

namespace tessarin::testing {

inline const QColor kHeaderRuleColor(0x2f, 0x6f, 0xa3);
inline const QColor kHrvAccentColor(0x2e, 0x9b, 0x5f);
inline const QColor kApgAccentColor(0xd9, 0x46, 0x3b);

// Within a few levels per channel: the picture is drawn smoothly scaled.
inline ::testing::AssertionResult colorNear(const QImage& picture, QPoint at, const QColor& expected)
{
    const QColor seen = picture.pixelColor(at);
    if (std::abs(seen.red() - expected.red()) <= 4 && std::abs(seen.green() - expected.green()) <= 4
        && std::abs(seen.blue() - expected.blue()) <= 4)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << at.x() << ", " << at.y() << ") the colour is "
                                         << seen.name().toStdString() << ", not " << expected.name().toStdString();
}

// Dark pixels in `area`: the strokes of a text drawn there.
inline int inkPixels(const QImage& picture, const QRect& area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

// `picture` is a grab of a result or history screen at its design size.
inline void expectResultScreenFrame(const QImage& picture, const QColor& accent)
{
    ASSERT_EQ(picture.size(), kResultDesignSize);
    for (const QPoint at : {QPoint(8, 84), QPoint(683, 84), QPoint(1358, 84)})
        EXPECT_TRUE(colorNear(picture, at, kHeaderRuleColor)) << "the rule under the header";
    EXPECT_TRUE(colorNear(picture, QPoint(27, 45), accent)) << "the accent before the title";
    EXPECT_GT(inkPixels(picture, QRect(40, 22, 400, 48)), 200) << "the title";
}

} // namespace tessarin::testing
