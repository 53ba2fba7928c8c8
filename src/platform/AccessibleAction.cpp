/*
 * Finds a control by object name and acts on it through Qt's accessibility interfaces:
 * accessibleTarget locates the widget, then performAccessibleAction or replaceAccessibleText
 * drives it.
 */
#include "AccessibleAction.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QWidget>

namespace platform {

namespace {

QWidget* visibleChild(QWidget* window, const QString& objectName)
{
    // A hidden window yields nothing, even when it holds a widget with that name.
    if (!window || !window->isVisible())
        return nullptr;
    if (window->objectName() == objectName)
        return window;
    // findChildren searches all descendants and may return several; the first visible one is
    // taken.
    for (QWidget* w : window->findChildren<QWidget*>(objectName))
        if (w->isVisible())
            return w;
    return nullptr;
}

} // namespace

QWidget* accessibleTarget(const QString& objectName)
{
    if (objectName.isEmpty())
        return QApplication::focusWidget();
    // The active window is searched first, so a name repeated across windows resolves to the one
    // in front.
    if (QWidget* w = visibleChild(QApplication::activeWindow(), objectName))
        return w;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (QWidget* w = visibleChild(window, objectName))
            return w;
    return nullptr;
}

bool performAccessibleAction(QWidget* control, const QString& action)
{
    QAccessibleInterface* iface =
        control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

bool replaceAccessibleText(QWidget* control, const QString& text)
{
    QAccessibleInterface* iface =
        control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    if (!iface || !iface->editableTextInterface() || !iface->textInterface())
        return false;
    // Replacing from 0 to the character count covers the whole text, so the new text replaces it
    // rather than being inserted.
    const int length = iface->textInterface()->characterCount();
    iface->editableTextInterface()->replaceText(0, length, text);
    return true;
}

} // namespace platform
