#pragma once

#include <QString>

// Gives a control the object name that tests and tools find it by and, where given, the name a
// screen reader says.
template <typename Widget> Widget *named(Widget *widget, const QString &name, const QString &accessibleName = {})
{
    widget->setObjectName(name);
    if (!accessibleName.isEmpty())
        widget->setAccessibleName(accessibleName);
    return widget;
}
