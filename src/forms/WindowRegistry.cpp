#include "WindowRegistry.h"

#include "Form.h"

#include <QCoreApplication>

WindowRegistry::~WindowRegistry()
{
    for (auto& form : m_loaded)
        delete form.data();
}

void WindowRegistry::registerWindow(const QString& name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

bool WindowRegistry::isKnown(const QString& name) const
{
    if (m_factories.contains(name))
        return true;
    // A name no window is registered by is a fault of the caller (a misspelt name): it stops a
    // debug build at once and is logged in a release build, instead of showing nothing silently.
    qCritical("WindowRegistry: no window is registered as \"%s\"", qUtf8Printable(name));
    Q_ASSERT_X(false, "WindowRegistry", "show or hide of a window name that is not registered");
    return false;
}

Form* WindowRegistry::find(const QString& name) const
{
    const auto it = m_loaded.constFind(name);
    return it == m_loaded.cend() ? nullptr : it->data();
}

QStringList WindowRegistry::loadedNames() const
{
    QStringList names;
    for (auto it = m_loaded.cbegin(); it != m_loaded.cend(); ++it)
        if (*it)
            names << it.key();
    return names;
}

Form* WindowRegistry::ensureLoaded(const QString& name, bool& wasLoaded)
{
    wasLoaded = true;
    if (Form* form = find(name))
        return form;
    wasLoaded = false;
    if (isEnding())
        return nullptr;
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.cend() || !m_context)
        return nullptr;
    Form* form = (*factory)(*m_context);
    m_loaded.insert(name, form);
    m_loading.insert(name, true);
    m_hideInLoad.insert(name, false);
    try {
        form->load();
    } catch (...) {
        // A load that fails leaves no half-built window behind: the next show loads it afresh.
        m_loading.remove(name);
        m_hideInLoad.remove(name);
        if (find(name) == form)
            m_loaded.remove(name);
        form->hide();
        form->deleteLater();
        throw;
    }
    m_loading.remove(name);
    return find(name); // the load steps may have unloaded it or ended the program
}

Form* WindowRegistry::load(const QString& name)
{
    bool wasLoaded = false;
    return ensureLoaded(name, wasLoaded);
}

Form* WindowRegistry::show(const QString& name)
{
    if (!isKnown(name))
        return nullptr;
    if (m_loading.value(name)) {
        // A window that shows itself during its own load steps.
        m_hideInLoad.insert(name, false);
        if (Form* form = find(name))
            form->show();
        return find(name);
    }
    bool wasLoaded = false;
    Form* form = ensureLoaded(name, wasLoaded);
    if (!form || isEnding())
        return form;
    if (!wasLoaded && m_hideInLoad.value(name))
        return form; // its load steps hid it: it stays loaded and hidden
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

void WindowRegistry::hide(const QString& name)
{
    if (!isKnown(name))
        return;
    if (m_loading.value(name))
        m_hideInLoad.insert(name, true);
    if (Form* form = find(name))
        form->hide();
}

void WindowRegistry::unload(const QString& name)
{
    Form* form = find(name);
    m_loaded.remove(name);
    m_loading.remove(name);
    if (form) {
        form->hide();
        form->deleteLater();
    }
    if (!isEnding() && loadedNames().isEmpty())
        endProgram(0);
}

void WindowRegistry::endProgram(int exitCode)
{
    if (m_ended)
        return;
    m_ending = true;
    m_exitCode = exitCode;
    const auto forms = m_loaded;
    m_loaded.clear();
    for (const auto& form : forms) {
        if (form) {
            form->hide();
            form->deleteLater();
        }
    }
    m_ended = true;
    emit programEnded(exitCode);
}
