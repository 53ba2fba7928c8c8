#pragma once

#include "BankBuilder.h"
#include "forms/Context.h"
#include "forms/Form.h"
#include "forms/WindowRegistry.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SingleInstance.h"
#include "store/SharedState.h"

#include <QTemporaryDir>
#include <memory>

// The named control of a window (a child widget, timer or action); a missing one ends the test
// program with its name.
template <class T> T* control(const QObject* window, const QString& name)
{
    T* found = window ? window->findChild<T*>(name) : nullptr;
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Runs a slot of a window by name, as the window's timer or control does.
inline void invokeSlot(QObject* window, const char* slot)
{
    if (!QMetaObject::invokeMethod(window, slot))
        qFatal("no slot %s", slot);
}

// One program instance for a test: a temporary program folder with a bank, results folder,
// shared state, scripted dialogs, settable clock, its own single-instance lock and a window
// registry with every window of the program registered.
class TestHarness
{
public:
    explicit TestHarness(const BankBuilder& bank = BankBuilder());
    ~TestHarness();

    QTemporaryDir dir;
    store::SharedState state;
    platform::ScriptedDialogs dialogs;
    platform::SettableClock clock;
    std::unique_ptr<platform::SingleInstance> instance;
    WindowRegistry windows;
    std::unique_ptr<Context> context;

    QString programDir() const;
    QString resultsDir() const;

    // The named child control of a loaded window, or nullptr.
    template <class T> T* control(const QString& window, const QString& name) const
    {
        Form* w = windows.find(window);
        return w ? w->findChild<T*>(name) : nullptr;
    }
};
