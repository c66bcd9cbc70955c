/*
 * Checks the view's drawing helpers: that upward coordinates inside a bounds rectangle map to Qt's
 * downward ones, and that a font asked for at a size keeps that size in device pixels at any
 * resolution.
 */
#include "ViewDrawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tessarin::view;

TEST(ViewDrawing, UpwardCoordinatesMapToQtCoordinates)
{
    const QRectF bounds(10, 20, 100, 50);
    // Upward y 0 is the bounds' bottom, 20 + 50 = 70, and y 50 is its top, 20; so (5, 10) lands at
    // x 10 + 5 = 15, y 70 - 10 = 60.
    EXPECT_DOUBLE_EQ(qtY(bounds, 0), 70);
    EXPECT_DOUBLE_EQ(qtY(bounds, 50), 20);
    EXPECT_EQ(qtPoint(bounds, {5, 10}), QPointF(15, 60));
    EXPECT_EQ(qtRect(bounds, QRectF(0, 0, 20, 10)), QRectF(10, 60, 20, 10));
}

TEST(ViewDrawing, FontSizeIsInDeviceUnitsWhateverTheDpi)
{
    qreal heightAt72 = 0;
    for (const int dotsPerMeter : {2835, 3780, 47244}) { // 72, 96 and 1200 dpi
        QImage image(200, 200, QImage::Format_ARGB32);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        QPainter painter(&image);
        const QFont font = viewFont(painter, 24);
        // Points times dpi over 72 gives pixels, which must come back to the 24 asked for at every
        // resolution.
        EXPECT_NEAR(font.pointSizeF() * image.logicalDpiY() / 72.0, 24.0, 0.01) << dotsPerMeter;
        const qreal height = QFontMetricsF(font, &image).height();
        if (heightAt72 == 0)
            heightAt72 = height;
        EXPECT_NEAR(height, heightAt72, 0.5) << dotsPerMeter;
    }
}
