#include "MainWindowController.h"

#include "AlertHelpers.h"
#include "AppDelegate.h"
#include "DataContainerSingleton.h"
#include "LetterboxFrame.h"
#include "MainTabViewController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

namespace tessarin {

MainWindowController::MainWindowController(MainTabViewController* tabs, const ShellServices& services,
                                           AppDelegate* delegate, QWidget* parent)
    : QMainWindow(parent), tabs_(tabs), frame_(new LetterboxFrame(tabs)), terminate_(services.terminate)
{
    setWindowTitle(QStringLiteral("Tessarin"));
    setCentralWidget(frame_);
    if (delegate)
        delegate->installMenu(*menuBar());
    applyGeometry();
    chooseSerialPort(*services.state.setInfo, services.ports);
}

void MainWindowController::applyGeometry()
{
    // The content, not the window, is 1366 x 768: the menu bar sits inside the window on
    // Linux and makes it taller.
    frame_->setMinimumSize(kContentDesignSize);
    const QSize menu = menuBar()->isNativeMenuBar() ? QSize() : menuBar()->sizeHint();
    resize(kContentDesignSize.width(), kContentDesignSize.height() + menu.height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), frameGeometry().size().expandedTo(size()));
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

void MainWindowController::showWindow()
{
    tabs_->appearInitialTab();
    show();
}

bool MainWindowController::windowShouldClose()
{
    if (terminating_)
        return true;
    if (!confirmAlert(QString(), QLatin1String(kExitQuestion)))
        return false;
    // Asked once the operator really means to exit, so that a screen drops nothing for an exit
    // that is then cancelled.
    if (!tabs_->mayClose())
        return false;
    // Ending the application closes its windows again; that close must not ask twice.
    terminating_ = true;
    if (terminate_)
        terminate_();
    return true;
}

void MainWindowController::closeEvent(QCloseEvent* event)
{
    if (windowShouldClose())
        event->accept();
    else
        event->ignore();
}

} // namespace tessarin
