#pragma once
// Gives a widget the object name it is known by, so that tests and style sheets find the
// controls of a screen by the names the screen gives them ("btnSave", "tfUserName").
#include <QLatin1String>
#include <QObject>

namespace tessarin {

template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace tessarin
