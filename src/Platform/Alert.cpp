/*
 * Every alert goes through one runner. install swaps a process-wide pointer, and current() falls
 * back to a function-static DialogAlertRunner when that pointer is null. runModal adds an "OK"
 * button to an alert without buttons before handing it over. The dialog runner blocks in
 * AlertDialog's exec and returns the dialog's response.
 */
#include "Alert.h"

#include "AlertDialog.h"

#include <QApplication>

#include <utility>

namespace tessarin::platform {
namespace {

AlertRunner*& installedRunner()
{
    static AlertRunner* runner = nullptr;
    return runner;
}

} // namespace

Alert::Alert() = default;
Alert::~Alert() = default;

void Alert::setAccessoryView(std::unique_ptr<QWidget> view)
{
    accessory_ = std::move(view);
}

int Alert::runModal()
{
    if (buttonTitles_.isEmpty())
        addButton(QStringLiteral("OK"));
    return AlertRunner::current().run(*this);
}

AlertRunner& AlertRunner::current()
{
    static DialogAlertRunner dialogs;
    AlertRunner* runner = installedRunner();
    return runner ? *runner : dialogs;
}

AlertRunner* AlertRunner::install(AlertRunner* runner)
{
    return std::exchange(installedRunner(), runner);
}

int DialogAlertRunner::run(Alert& alert)
{
    AlertDialog dialog(alert, QApplication::activeWindow());
    dialog.exec();
    return dialog.response();
}

} // namespace tessarin::platform
