#include "UserControl.h"

#include "core/Spawn.h"

#include <QQuickWindow>

namespace brivan::ui {

UserControl::UserControl(QQuickItem *parent) : QQuickItem(parent), m_bindings(new BindingSet(this)) {}

void UserControl::SetViewModel(QObject *viewModel) {
    if (viewModel == m_viewModel) {
        return;
    }
    m_viewModel = viewModel;
    emit viewModelChanged();
}

ApplicationView *UserControl::View() const {
    return ApplicationView::ForWindow(window());
}

void UserControl::OnLoaded() {
    emit loaded();
}

void UserControl::itemChange(ItemChange change, const ItemChangeData &value) {
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange) {
        return;
    }
    emit applicationViewChanged();
    if (value.window != nullptr && !m_showQueued) {
        // Queued: whoever adds the control to the window (the frame) finishes first.
        m_showQueued = true;
        QMetaObject::invokeMethod(this, &UserControl::Show, Qt::QueuedConnection);
    }
}

void UserControl::Show() {
    m_showQueued = false;
    // A control taken out of the window before the queue reached it (a page that was left at
    // once) is not shown and must start nothing.
    if (window() == nullptr) {
        return;
    }
    try {
        m_bindings->Initialize();
        OnLoaded();
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}

} // namespace brivan::ui
