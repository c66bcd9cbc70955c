/*
 * Checks that the shared window sheet presenter shows a dialog as a window-modal sheet, parented
 * to the top-level window of whatever widget it is given. It also checks that endSheet hides the
 * sheet only for that window or a widget inside it.
 */
#include "SheetPresenter.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using tessarin::platform::SheetPresenter;

TEST(WindowSheetPresenter, ShowsTheSheetOnTheTopLevelWindowAndEndsOnlyItsOwn)
{
    QWidget window;
    auto* content = new QWidget(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(content);
    window.show();
    QDialog sheet;
    SheetPresenter& sheets = SheetPresenter::windowSheets();

    sheets.beginSheet(sheet, *content); // a view inside the window stands for its window
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.isWindow());
    EXPECT_EQ(sheet.parentWidget(), &window);
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet.windowFlags() & Qt::Sheet);

    QWidget other;
    other.show();
    // A widget from another window does not end the sheet, so the sheet stays visible.
    sheets.endSheet(sheet, other);
    EXPECT_TRUE(sheet.isVisible());
    sheets.endSheet(sheet, *content);
    EXPECT_FALSE(sheet.isVisible());
    sheets.endSheet(sheet, window); // ended twice: nothing happens
    EXPECT_FALSE(sheet.isVisible());

    sheets.beginSheet(sheet, window); // begun again on the same window
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.parentWidget(), &window);
    sheets.endSheet(sheet, window);
}
