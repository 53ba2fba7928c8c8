#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class Form;
struct Context;

// Creates, shows, hides and unloads the program's windows by name. A window is created and its
// load steps run the first time it is shown; unloading destroys it, and the next show loads it
// afresh. The program ends when no window is loaded any more, or when endProgram() is called.
class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<Form*(Context&)>;

    void setContext(Context* context) { m_context = context; }
    void registerWindow(const QString& name, Factory factory);
    bool isRegistered(const QString& name) const { return m_factories.contains(name); }

    // show() and hide() of a name no window is registered by fail loudly: an assertion in a debug
    // build, a logged error (and nullptr, nothing hidden) in a release build. Names come from
    // forms/WindowNames.h.
    Form* show(const QString& name);
    Form* load(const QString& name); // loads without showing
    void hide(const QString& name);
    void unload(const QString& name);

    Form* find(const QString& name) const;
    template <class T> T* find(const QString& name) const { return qobject_cast<T*>(find(name)); }
    bool isLoaded(const QString& name) const { return find(name) != nullptr; }
    QStringList loadedNames() const;

    void endProgram(int exitCode = 0);
    bool hasEnded() const { return m_ended; }
    bool isEnding() const { return m_ending || m_ended; }
    int exitCode() const { return m_exitCode; }

    ~WindowRegistry() override;

signals:
    void programEnded(int exitCode);

private:
    Form* ensureLoaded(const QString& name, bool& wasLoaded);
    bool isKnown(const QString& name) const; // logs and asserts when it is not

    Context* m_context = nullptr;
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<Form>> m_loaded;
    QHash<QString, bool> m_loading;    // load steps running
    QHash<QString, bool> m_hideInLoad; // hidden by its own load steps
    bool m_ending = false;
    bool m_ended = false;
    int m_exitCode = 0;
};
