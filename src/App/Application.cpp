/*
 * Wires the shell services into the screens and owns what they share. buildScreens registers each
 * screen under its tab identifier, plus two window factories that build their window only when the
 * link is opened. The Application constructor makes the guide opener and then the delegate that
 * refers to it. It prepares the stores, and only then builds the screens and the main window. The
 * declaration order of the members decides both the order of construction and the reverse order of
 * destruction.
 */
#include "Application.h"

#include "APGResultViewController.h"
#include "ApgHistoryViewController.h"
#include "AppDelegate.h"
#include "ExeclBackupViewController.h"
#include "HRVResultViewController.h"
#include "HrvHistoryViewController.h"
#include "MainTabViewController.h"
#include "MainViewController.h"
#include "MainWindowController.h"
#include "MeasureViewController.h"
#include "PPGResultManager.h"
#include "SerialViewController.h"
#include "SetupViewController.h"
#include "StartupWork.h"
#include "TabIdentifiers.h"
#include "UserInfoViewController.h"

namespace tessarin {

// The caller takes the returned controller; Application hands it straight to the main window's
// constructor. The four result and history screens each get their own standardResultServices,
// built from the same state.
MainTabViewController* buildScreens(const ShellServices& services)
{
    auto* tabs = new MainTabViewController;
    tabs->addTab(QLatin1String(tabs::kMainTab), new MainViewController(services.state));
    tabs->addTab(QLatin1String(tabs::kUserInfoTab),
                 new UserInfoViewController(PeopleScreenServices{services.people, services.state, services.passwords}));
    tabs->addTab(QLatin1String(tabs::kSetupTab), new SetupViewController(services.state));
    tabs->addTab(QLatin1String(tabs::kMeasureTab),
                 new MeasureViewController(MeasureScreenServices{services.state, services.people, PPGResultManager::shared()}));
    tabs->addTab(QLatin1String(tabs::kApgResultTab), new APGResultViewController(standardResultServices(services.state)));
    tabs->addTab(QLatin1String(tabs::kHrvResultTab), new HRVResultViewController(standardResultServices(services.state)));
    tabs->addTab(QLatin1String(tabs::kApgHistoryTab), new ApgHistoryViewController(standardResultServices(services.state)));
    tabs->addTab(QLatin1String(tabs::kHrvHistoryTab), new HrvHistoryViewController(standardResultServices(services.state)));
    // The state is captured by reference, so the ShellServices passed in must outlive the tab
    // controller; Application passes its own services_ member. ports is held by value in the
    // lambda.
    tabs->windowLinks().registerLink(QLatin1String(tabs::kSerialWindowLink),
                                     [&state = services.state, ports = services.ports](QWidget* owner) {
                                         return new SerialViewController(SerialWindowServices{state, ports}, owner);
                                     });
    tabs->windowLinks().registerLink(QLatin1String(tabs::kExcelWindowLink),
                                     [&people = services.people, &state = services.state](QWidget* owner) {
                                         return new ExeclBackupViewController(
                                             standardExcelBackupServices(people, state), owner);
                                     });
    return tabs;
}

// After the move the parameter is empty, so guides_ and everything after it read services_. The
// delegate gets *guides_ because guides_ is declared, and so built, before delegate_.
Application::Application(ShellServices services)
    : services_(std::move(services)),
      guides_(std::make_unique<platform::GuideOpener>(*services_.urls, services_.guideFolders)),
      delegate_(std::make_unique<AppDelegate>(*guides_))
{
    // Before any screen exists: none may ask for people before the table is there.
    prepareStores(services_.people, services_.dataFolderHeld);
    // The window gets a raw pointer to the delegate. window_ is declared after delegate_, so it is
    // destroyed first and never outlives that delegate.
    window_ = std::make_unique<MainWindowController>(buildScreens(services_), services_, delegate_.get());
}

// Defined here, where AppDelegate and MainWindowController are complete types. Destruction runs
// window, delegate, guide opener, then services.
Application::~Application() = default;

MainTabViewController& Application::tabs() const
{
    // window_ is set in the constructor, so it is non-null for the object's whole life.
    return window_->tabs();
}

void Application::show()
{
    window_->showWindow();
}

} // namespace tessarin
