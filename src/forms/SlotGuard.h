#pragma once

#include "base/Error.h"
#include "store/StoreError.h"

#include <QString>
#include <concepts>
#include <exception>
#include <utility>

namespace platform {
class Dialogs;
}

// The one boundary between window code and the store's exceptions. Qt cannot carry an exception
// through its signal and event machinery, so every slot that can reach the store runs its body
// through guarded(): a failure shows one error box through the program's dialogs and ends the slot;
// the program carries on with the window as the failed step left it.

// Shows the error in one box with an error icon; an empty title reads "数据库错误".
void showFailure(platform::Dialogs& dialogs, const QString& title, const base::Error& error);

// Runs body(). Returns true when it finished, false when it threw (after showing the box).
template <class Body> bool guarded(platform::Dialogs& dialogs, const QString& title, Body&& body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const store::StoreError& e) {
        showFailure(dialogs, title, e.error());
    } catch (const std::exception& e) {
        showFailure(dialogs, title,
                    base::Error{base::Error::Kind::Internal, QStringLiteral("程序内部出错。"),
                                QString::fromLocal8Bit(e.what())});
    }
    return false;
}

// A slot for connect(): the member function run through guarded() with the signal's arguments.
template <class Object, class... Args>
auto guardedSlot(platform::Dialogs& dialogs, Object* object, void (Object::*slot)(Args...),
                 const QString& title = {})
{
    return [&dialogs, object, slot, title](Args... args) {
        guarded(dialogs, title, [&] { (object->*slot)(args...); });
    };
}

// A slot for connect(): the functor run through guarded() with the signal's arguments.
template <class Functor>
auto guardedSlot(platform::Dialogs& dialogs, Functor functor, const QString& title = {})
{
    // Constrained, so that Qt finds how many of the signal's arguments the functor takes.
    return [&dialogs, functor = std::move(functor), title ]<class... Args>(
        Args && ... args) requires std::invocable<const Functor&, Args...>
    {
        guarded(dialogs, title, [&] { functor(std::forward<Args>(args)...); });
    };
}
