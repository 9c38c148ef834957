#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace brivan::ui {

class Bind;

// The bindings of one page or control (its `bindings` in the markup). They are first evaluated
// when the control is about to be shown, then again on every Update(); only one-way and two-way
// bindings follow change notifications in between.
class BindingSet : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Re-reads every binding, one-time ones included. Pages call it after their view model's load.
    Q_INVOKABLE void Update();

    // The first evaluation; later calls do nothing. The control calls it when it is shown.
    void Initialize();
    bool IsInitialized() const { return m_initialized; }

    // Binds join the set of the control they are declared in; a bind created after the set was
    // initialised (an item template's) is evaluated at once.
    void Add(Bind *bind);

private:
    QList<QPointer<Bind>> m_binds;
    bool m_initialized = false;
};

} // namespace brivan::ui
