#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

namespace brivan::ui {

// Runs actions on the user-interface thread: results that arrive from elsewhere are applied there.
// The context object lives on that thread for as long as actions are run through it (the window or
// the application object).
class UiThread {
public:
    using Function = std::function<QCoro::Task<>(std::function<void()>)>;

    explicit UiThread(QObject *context);

    // Queues the action behind the events already waiting and completes once it has run; what the
    // action throws is rethrown to the awaiter. Fails when the context is gone, also when it goes
    // while the action waits in the queue.
    QCoro::Task<> Run(std::function<void()> action) const;

    // The same as a plain function, for view models that know nothing of the user interface.
    Function AsFunction() const;

private:
    QPointer<QObject> m_context;
};

} // namespace brivan::ui
