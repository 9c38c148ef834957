#include "BindingSet.h"

#include "Bind.h"

#include <QPointer>

namespace brivan::ui {

void BindingSet::Update() {
    m_initialized = true;
    // Copied: refreshing a binding can create item templates, whose binds join the set, or destroy
    // them, whose binds leave it.
    QList<QPointer<Bind>> binds;
    binds.reserve(m_binds.size());
    for (Bind *bind : std::as_const(m_binds)) {
        binds.append(bind);
    }
    for (const auto &bind : binds) {
        if (bind) {
            bind->Refresh();
        }
    }
}

void BindingSet::Initialize() {
    if (!m_initialized) {
        Update();
    }
}

void BindingSet::Add(Bind *bind) {
    if (m_binds.contains(bind)) {
        return;
    }
    m_binds.append(bind);
    connect(bind, &QObject::destroyed, this, [this, bind] { Remove(bind); });
    if (m_initialized) {
        bind->Refresh();
    }
}

void BindingSet::Remove(Bind *bind) {
    if (m_binds.removeOne(bind)) {
        disconnect(bind, &QObject::destroyed, this, nullptr);
    }
}

} // namespace brivan::ui
