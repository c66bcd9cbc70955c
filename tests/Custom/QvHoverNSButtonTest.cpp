/*
 * Tests QvHoverNSButton, which paints a background colour and a normal or hover image according to
 * pointer state, and emits clicked for a left press and release inside it. The HoverButton fixture
 * sends synthetic enter, leave, press, release and held-move events with QApplication::sendEvent,
 * so no shown window or real pointer is needed. It tells the two looks apart by comparing the
 * shown icon's cache key with each given icon. Further tests cover a disabled button, replacing
 * the background while hovered, a resize, the Space key, image fitting in the drawing, and
 * NamedImage lookup with aspectFitRect.
 */
#include "NamedImage.h"
#include "QvHoverNSButton.h"
#include "WidgetScreenshot.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using tessarin::view::QvHoverNSButton;

namespace {

// A one-colour icon; the default 40 × 20 gives the 2:1 aspect that the drawing tests rely on.
QIcon solidImage(const QColor& colour, QSize size = {40, 20})
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

class HoverButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        button.resize(100, 50);
        // Blue for the normal image, red for the hover image and a white background, so drawn
        // pixels show which look is active.
        button.setBackground(Qt::white, normalImage, hoverImage);
        QObject::connect(&button, &QAbstractButton::clicked, [this] { ++clicks; });
    }

    void enter(QPointF at = {50, 25})
    {
        // Local, window and global positions, with the same point used for local and window.
        QEnterEvent event(at, at, button.mapToGlobal(at));
        QApplication::sendEvent(&button, &event);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&button, &event);
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton which = Qt::LeftButton)
    {
        // After a release no buttons are held, and during a press the pressed one is, as Qt
        // reports buttons() for real events.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which);
        QMouseEvent event(type, at, button.mapToGlobal(at), which, held, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
    void press(QPointF at = {50, 25}, Qt::MouseButton which = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, at, which);
    }
    void release(QPointF at = {50, 25}, Qt::MouseButton which = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, at, which);
    }
    void moveHeld(QPointF at)
    {
        // No button changes state, but the left one is held, which is how a drag is reported.
        QMouseEvent event(QEvent::MouseMove, at, button.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
    // Icons are compared by cache key, not by their drawn pixels.
    bool showsHover() const { return button.shownImage().cacheKey() == hoverImage.cacheKey(); }
    bool showsNormal() const { return button.shownImage().cacheKey() == normalImage.cacheKey(); }

    QIcon normalImage = solidImage(Qt::blue);
    QIcon hoverImage = solidImage(Qt::red);
    QvHoverNSButton button;
    int clicks = 0;
};

} // namespace

TEST(HoverButtonDefaults, GreyOnEnterAndWhiteOnLeaveBeforeAnyImage)
{
    QvHoverNSButton button;
    // Before any setBackground, entering shows a 50% grey and leaving shows white, with no image
    // either way.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.shownBackgroundColor(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(button.shownImage().isNull());
    EXPECT_TRUE(button.isMouseEnter());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.shownBackgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(button.shownImage().isNull());
    EXPECT_FALSE(button.isMouseEnter());
}

TEST_F(HoverButton, HoverLookFollowsThePointer)
{
    EXPECT_TRUE(showsNormal());
    enter();
    EXPECT_TRUE(showsHover());
    leave();
    EXPECT_TRUE(showsNormal());
    // A press alone switches to the hover look, yet isDown() stays false.
    press(); // a press shows the hover look even without an enter first
    EXPECT_TRUE(showsHover());
    EXPECT_FALSE(button.isDown());
}

TEST_F(HoverButton, ClickInsideSendsTheActionOnceAndRestoresTheNormalLook)
{
    enter();
    press();
    // One press and release inside gives one click, then the normal look, and clears the entered
    // state.
    release();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(showsNormal());
    EXPECT_FALSE(button.isMouseEnter());
    release(); // a second release without a new enter or press sends nothing
    EXPECT_EQ(clicks, 1);
}

TEST_F(HoverButton, ReleaseOutsideOrWithAnotherButtonSendsNothing)
{
    press();
    // The 100-wide button ends at x = 100, so 150 is outside; the look is judged from held moves
    // alone.
    moveHeld({150, 25}); // dragged off: Qt sends no leave while the button is held
    EXPECT_TRUE(showsNormal());
    moveHeld({60, 25}); // and back on
    EXPECT_TRUE(showsHover());
    moveHeld({150, 25});
    release({150, 25});
    EXPECT_EQ(clicks, 0);

    press();
    // The release position decides the outcome: a release at -5 sends nothing, even with no move
    // before it.
    release({-5, 25}); // no move reported before the release
    EXPECT_EQ(clicks, 0);

    leave();
    enter();
    // The right button neither clicks nor clears the entered state.
    press({50, 25}, Qt::RightButton);
    release({50, 25}, Qt::RightButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button.isMouseEnter()); // the right button changed nothing
}

TEST_F(HoverButton, DisabledButtonShowsNoHoverAndSendsNothing)
{
    enter();
    // Disabling keeps the current hover look until a leave, and a later enter neither shows hover
    // nor marks the button entered.
    button.setEnabled(false); // disabled while the pointer rests on it
    press();
    release();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(showsHover()); // the look stays until the pointer leaves
    leave();
    EXPECT_TRUE(showsNormal());
    enter();
    EXPECT_TRUE(showsNormal());
    EXPECT_FALSE(button.isMouseEnter());
}

TEST_F(HoverButton, NewBackgroundShowsTheNormalLookUntilTheNextEnter)
{
    enter();
    const QIcon stopImage = solidImage(Qt::green);
    const QIcon stopHover = solidImage(Qt::yellow);
    // A new background while hovered shows its normal image and colour at once, also takes black
    // as the hover colour, and clears the entered state.
    button.setBackground(Qt::black, stopImage, stopHover);
    EXPECT_EQ(button.shownImage().cacheKey(), stopImage.cacheKey());
    EXPECT_EQ(button.shownBackgroundColor(), QColor(Qt::black));
    EXPECT_EQ(button.hoverBackgroundColor(), QColor(Qt::black));
    EXPECT_FALSE(button.isMouseEnter());
    // Without a new enter or press after the reset, this release sends nothing.
    release(); // the pointer is still over it, but no enter came since
    EXPECT_EQ(clicks, 0);
    enter();
    EXPECT_EQ(button.shownImage().cacheKey(), stopHover.cacheKey());
}

TEST_F(HoverButton, HoverZoneFollowsAResizeAndSpaceStillClicks)
{
    // After widening to 300, a point at 250 is inside, so the hover zone follows the new size.
    button.resize(300, 50);
    enter({250, 25});
    press({250, 25});
    release({250, 25});
    EXPECT_EQ(clicks, 1);

    QKeyEvent spaceDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // Space down and up still click through the keyboard path of the button.
    QApplication::sendEvent(&button, &spaceDown);
    QApplication::sendEvent(&button, &spaceUp);
    EXPECT_EQ(clicks, 2);
}

TEST_F(HoverButton, DrawsTheColourAndTheImageFittedAndCentred)
{
    // The 40 × 20 image in a 100 × 50 button scales to 100 × 50; in 100 × 100 to 100 × 50 centred.
    button.resize(100, 100);
    // The background is set again after the resize to 100 × 100.
    button.setBackground(Qt::white, normalImage, hoverImage);
    enter();
    const QImage shown = button.grab().toImage();
    // The 40 × 20 image fits to 100 × 50 at y 25 to 75: y = 50 falls on the image, y = 10 and 90
    // on the white background.
    EXPECT_EQ(shown.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(50, 10), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(50, 90), QColor(Qt::white));
    tessarin::testing::saveScreenshot(button, QStringLiteral("hover-button-hover"));
    leave();
    EXPECT_EQ(button.grab().toImage().pixelColor(50, 50), QColor(Qt::blue));
    tessarin::testing::saveScreenshot(button, QStringLiteral("hover-button-normal"));
}

TEST(NamedImage, ResolvesPathsAndGivesNothingForAMissingName)
{
    using namespace tessarin::view;
    // Both an unknown name and an empty name give a null image.
    EXPECT_TRUE(namedImage(QStringLiteral("no_such_image")).isNull());
    EXPECT_TRUE(namedImage(QString()).isNull());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("start.png"));
    QImage image(30, 10, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(path));
    EXPECT_FALSE(namedImage(path).isNull());
    // The natural size of an image loaded from a file is its pixel size, 30 × 10.
    EXPECT_EQ(naturalSize(namedImage(path)), QSizeF(30, 10));

    // A button whose images are missing draws its colour only.
    QvHoverNSButton button;
    button.resize(60, 30);
    // The overload taking names draws only the colour when neither image exists.
    button.setBackground(Qt::cyan, QStringLiteral("btn_missing"), QStringLiteral("btn_missing_down"));
    EXPECT_EQ(button.grab().toImage().pixelColor(30, 15), QColor(Qt::cyan));

    // 40 × 20 in 100 × 100 scales by 2.5 to 100 × 50, centred at y = 25. A zero width gives an
    // empty rectangle.
    EXPECT_EQ(aspectFitRect({40, 20}, {0, 0, 100, 100}), QRectF(0, 25, 100, 50));
    EXPECT_TRUE(aspectFitRect({0, 20}, {0, 0, 100, 100}).isEmpty());
}
