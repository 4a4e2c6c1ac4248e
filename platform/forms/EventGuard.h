#pragma once

#include <QWidget>

#include <functional>
#include <utility>

// Every event handler runs inside this guard: an exception that leaves the handler ends it and is
// shown by the error dialog, and Qt never sees it.
namespace EventGuard {

// Ends a handler like an error but without a message, as a close handler does to keep its
// dialog open once the user has been asked.
struct Abort {};

// Returns false when the handler ended by an exception.
bool run(QWidget* context, const std::function<void()>& handler) noexcept;

// connect() for a handler that runs guarded, with `context` as receiver and dialog parent.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connect(Sender* sender, Signal signal, QWidget* context, Handler handler) {
    return QObject::connect(sender, signal, static_cast<QObject*>(context),
                            [context, handler = std::move(handler)](auto&&... arguments) {
                                run(context, [&] { handler(arguments...); });
                            });
}

} // namespace EventGuard
