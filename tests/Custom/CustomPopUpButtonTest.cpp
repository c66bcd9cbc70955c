/*
 * Checks CustomPopUpButton through its item data, its signals and a rendered face. Titles added in
 * a batch get the bold widgetFont of size 25 and a black foreground, while items added one by one
 * get that style only when the next batch call runs. Setting the index from code emits no
 * activated signal. The face is drawn as text-colour ink over a transparent background and is also
 * saved as the popup-button screenshot.
 */
#include "CustomPopUpButton.h"
#include "ViewDrawing.h"
#include "WidgetScreenshot.h"

#include <gtest/gtest.h>

using tessarin::view::CustomPopUpButton;

namespace {

// True only when the item's FontRole font is bold and equals widgetFont(25, {}, QFont::Bold), and
// its ForegroundRole brush is black. An item without these roles reads back a default font, so it
// fails.
bool styled(const CustomPopUpButton& button, int index)
{
    const QFont font = button.itemData(index, Qt::FontRole).value<QFont>();
    const QBrush brush = button.itemData(index, Qt::ForegroundRole).value<QBrush>();
    return font.bold() && font == tessarin::view::widgetFont(25, {}, QFont::Bold) && brush.color() == QColor(Qt::black);
}

} // namespace

TEST(CustomPopUpButton, AddedTitlesAreStyledAndOtherItemsWaitForTheNextBatch)
{
    CustomPopUpButton button;
    EXPECT_EQ(button.currentIndex(), -1);
    EXPECT_EQ(button.textColor(), QColor(Qt::black));

    button.addItemsWithTitles({QStringLiteral("2026-12-15 10:30 HRV"), QStringLiteral("2026-12-15 10:30 HRV")});
    EXPECT_EQ(button.count(), 2); // equal titles both stay, so indices match the caller's list
    EXPECT_TRUE(styled(button, 0));
    EXPECT_TRUE(styled(button, 1));

    button.addItem(QStringLiteral("plain"));
    EXPECT_FALSE(styled(button, 2));
    // Even an empty batch restyles every item already present, so index 2, added by addItem, now
    // passes styled().
    button.addItemsWithTitles({});
    EXPECT_TRUE(styled(button, 2));
    EXPECT_TRUE(button.font().bold());

    button.clear();
    EXPECT_EQ(button.currentIndex(), -1);
}

TEST(CustomPopUpButton, ChoicesFromCodeDoNotLookLikeTheOperators)
{
    CustomPopUpButton button;
    int activated = 0;
    // Counts activated emissions, so the test can show that setCurrentIndex from code adds none.
    QObject::connect(&button, &QComboBox::activated, [&activated] { ++activated; });
    button.addItemsWithTitles({QStringLiteral("Korean"), QStringLiteral("English")});
    button.setCurrentIndex(1);
    EXPECT_EQ(button.currentIndex(), 1);
    EXPECT_EQ(activated, 0);
}

TEST(CustomPopUpButton, FaceIsAllTextColourOverTransparency)
{
    CustomPopUpButton button;
    button.addItemsWithTitles({QStringLiteral("English")});
    button.resize(260, 44);
    // Converted to ARGB32 so that qAlpha and qRed read each pixel's channels directly.
    const QImage face = button.renderFace().convertToFormat(QImage::Format_ARGB32);
    qsizetype drawn = 0;
    bool allBlack = true;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QRgb pixel = face.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            ++drawn;
            allBlack = allBlack && qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
        }
    EXPECT_TRUE(allBlack);
    EXPECT_GT(drawn, 50);                                 // the title and arrow are there
    EXPECT_LT(drawn, face.width() * face.height() / 3);   // and no solid bezel
    // The top-left corner stays fully transparent, so no frame or fill reaches the widget's edge.
    EXPECT_EQ(qAlpha(face.pixel(0, 0)), 0);
    tessarin::testing::saveScreenshot(button, QStringLiteral("popup-button"));
}
