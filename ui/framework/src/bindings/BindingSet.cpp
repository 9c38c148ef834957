#include "BindingSet.h"

#include "Bind.h"

namespace brivan::ui {

void BindingSet::Update() {
    m_initialized = true;
    m_binds.removeAll(nullptr);
    // Copied: refreshing a binding can create item templates, whose binds join the set.
    const auto binds = m_binds;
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
    m_binds.append(bind);
    if (m_initialized) {
        bind->Refresh();
    }
}

} // namespace brivan::ui
