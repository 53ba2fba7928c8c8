#pragma once

#include <QString>

class QWidget;

// Gives a window's control (or menu item, or timer) the object name under which code and tests
// find it: the name the window's design gives the control.
template <class T> T* named(T* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}

// Creates a control of a window under its name.
template <class T> T* namedControl(QWidget* parent, const QString& name)
{
    return named(new T(parent), name);
}
