#pragma once

#include "bindings/BindingSet.h"
#include "window/ApplicationView.h"

#include <QPointer>
#include <QQuickItem>

namespace brivan::ui {

// The base of every page and user control: the view model at the root of its bindings, the
// bindings themselves, and the Loaded event. Loaded is raised each time the control is shown (it
// enters a window), after the navigation that shows it has finished; its bindings are evaluated
// for the first time just before.
class UserControl : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QObject *viewModel READ ViewModel WRITE SetViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(brivan::ui::BindingSet *bindings READ BindingsObject CONSTANT)
    Q_PROPERTY(brivan::ui::ApplicationView *applicationView READ View NOTIFY applicationViewChanged)

public:
    explicit UserControl(QQuickItem *parent = nullptr);

    QObject *ViewModel() const { return m_viewModel; }
    void SetViewModel(QObject *viewModel);

    BindingSet &Bindings() const { return *m_bindings; }

    // The view of the window the control is shown in; null while it is in none.
    ApplicationView *View() const;

signals:
    void viewModelChanged();
    void applicationViewChanged();
    void loaded();

protected:
    // Raises `loaded`; overrides call it after their own work or instead of it.
    virtual void OnLoaded();

    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    BindingSet *BindingsObject() const { return m_bindings; }
    void Show();

    QPointer<QObject> m_viewModel;
    BindingSet *m_bindings;
    bool m_showQueued = false;
};

} // namespace brivan::ui
