#pragma once

#include <QList>
#include <QObject>

namespace brivan::ui {

class Bind;

// The bindings of one page or control (its `bindings` in the markup). They are first evaluated
// when the control is about to be shown, then again on every Update(); only one-way and two-way
// bindings follow change notifications in between. A binding leaves the set when it goes (with
// the item it sets, an item template's among them) or when the object it reads from goes.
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
    // initialised (an item template's) is evaluated at once. A bind already in the set stays once.
    void Add(Bind *bind);
    void Remove(Bind *bind);
    int Count() const { return static_cast<int>(m_binds.size()); }

private:
    QList<Bind *> m_binds;
    bool m_initialized = false;
};

} // namespace brivan::ui
