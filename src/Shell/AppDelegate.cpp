/*
 * Installs a Help menu with two guide actions. Its titles are re-localized whenever the
 * language-change signal fires. Each action looks up the guide's file through a localized key. An
 * alert naming the native path is shown only when the opener reports NotOpened.
 */
#include "AppDelegate.h"

#include "AlertHelpers.h"
#include "GuideOpener.h"
#include "Localize.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>

namespace tessarin {

AppDelegate::AppDelegate(platform::GuideOpener& guides, QObject* parent)
    : QObject(parent), guides_(guides)
{
    // Connected before installMenu may ever run; retitleMenu's null checks cover that case and a
    // menu that has been deleted.
    connect(&Localize::notifier(), &LanguageNotifier::languageChanged, this, &AppDelegate::retitleMenu);
}

void AppDelegate::showReadingGuide()
{
    openGuide(kReadingGuideKey);
}

void AppDelegate::showUserManual()
{
    openGuide(kUserManualKey);
}

void AppDelegate::openGuide(const char* key)
{
    const platform::GuideOpening opening = guides_.openGuide(localized(QLatin1String(key)));
    // Every other outcome, including a guide that opened, stays silent.
    if (opening.outcome != platform::GuideOpening::Outcome::NotOpened)
        return;
    tellAlert(localized(QLatin1String(kGuideNotOpenedKey)), QDir::toNativeSeparators(opening.path));
}

void AppDelegate::installMenu(QMenuBar& menuBar)
{
    helpMenu_ = menuBar.addMenu(QString());
    readingGuide_ = helpMenu_->addAction(QString());
    userManual_ = helpMenu_->addAction(QString());
    connect(readingGuide_, &QAction::triggered, this, &AppDelegate::showReadingGuide);
    connect(userManual_, &QAction::triggered, this, &AppDelegate::showUserManual);
    // Gives the new menu and actions their titles in the current language straight away.
    retitleMenu();
}

void AppDelegate::retitleMenu()
{
    if (helpMenu_)
        helpMenu_->setTitle(localized(QStringLiteral("IDS_MENU_HELP")));
    if (readingGuide_)
        readingGuide_->setText(localized(QStringLiteral("IDS_MENU_READING_GUIDE")));
    if (userManual_)
        userManual_->setText(localized(QStringLiteral("IDS_MENU_USER_MANUAL")));
}

} // namespace tessarin
