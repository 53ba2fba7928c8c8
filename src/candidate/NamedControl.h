#pragma once

#include <QString>

class QWidget;

// Creates a control of a window with the object name under which code and tests find it.
template <class T> T* namedControl(QWidget* parent, const char* name)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
