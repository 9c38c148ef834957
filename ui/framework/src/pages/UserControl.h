#pragma once

#include "bindings/BindingSet.h"
#include "window/ApplicationView.h"

#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace brivan::ui {

// The base of every page and user control: the view model at the root of its bindings, the
// bindings themselves, the Loaded event, and the way the markup runs the view model's operations.
//
// The control owns its view model. Markup names the view model's interface in
// `viewModelInterface`; the control resolves it from its engine's resolver (ViewModelResolution.h)
// when its markup is complete (a page may resolve it on navigation instead, see Page). C++ sets one
// with SetViewModel. Either way the view model is kept by the control, never by the QML engine.
//
// Loaded is raised each time the control is shown (it enters a window), after the navigation that
// shows it has finished; its bindings are evaluated for the first time just before.
//
// Operations: `load` and `invoke` call an operation of the view model by name (Operation.h). Each
// holds the view model until the operation ends, so an operation outlives its page safely; what
// comes after it on the page happens only while the page is still shown. A failure that escapes an
// operation goes to the application's last-resort handler. Without a view model both do nothing.
class UserControl : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QObject *viewModel READ ViewModelObject NOTIFY viewModelChanged)
    Q_PROPERTY(QString viewModelInterface READ ViewModelInterface WRITE SetViewModelInterface NOTIFY
                   viewModelInterfaceChanged)
    Q_PROPERTY(brivan::ui::BindingSet *bindings READ BindingsObject CONSTANT)
    Q_PROPERTY(brivan::ui::ApplicationView *applicationView READ View NOTIFY applicationViewChanged)

public:
    explicit UserControl(QQuickItem *parent = nullptr);

    const std::shared_ptr<QObject> &ViewModel() const { return m_viewModel; }
    // The view model as its interface; null when there is none or it is of another kind.
    template <typename Interface> std::shared_ptr<Interface> ViewModelAs() const {
        return std::dynamic_pointer_cast<Interface>(m_viewModel);
    }
    void SetViewModel(std::shared_ptr<QObject> viewModel);

    QString ViewModelInterface() const { return m_viewModelInterface; }
    // Read once, when the view model is resolved.
    void SetViewModelInterface(const QString &name);

    BindingSet &Bindings() const { return *m_bindings; }

    // The view of the window the control is shown in; null while it is in none.
    ApplicationView *View() const;

    // The Loaded step of a page: writes `properties` into the view model (the navigation parameter
    // handed over), awaits the operation with `arguments`, then updates the bindings and raises
    // `loadCompleted`. A failed operation updates nothing.
    Q_INVOKABLE void load(const QString &operation, const QVariantMap &properties = {},
                          const QVariantList &arguments = {});
    // What buttons and key handlers call: starts the operation and does not wait for it.
    Q_INVOKABLE void invoke(const QString &operation, const QVariantList &arguments = {});

signals:
    void viewModelChanged();
    void viewModelInterfaceChanged();
    void applicationViewChanged();
    void loaded();
    // After a `load`, once the bindings show what it loaded.
    void loadCompleted(const QString &operation);

protected:
    // Raises `loaded`; overrides call it after their own work or instead of it.
    virtual void OnLoaded();
    // Whether the view model is resolved later than when the markup completes.
    virtual bool ResolvesOnNavigation() const { return false; }
    // Resolves `viewModelInterface` into the control's view model; a failure is reported and leaves
    // the control without one.
    void ResolveViewModel();

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QObject *ViewModelObject() const { return m_viewModel.get(); }
    BindingSet *BindingsObject() const { return m_bindings; }
    void Show();
    void Start(const QString &operation, const QVariantMap &properties, const QVariantList &arguments,
               bool isLoad);
    void FinishLoad(const QString &operation);

    std::shared_ptr<QObject> m_viewModel;
    QString m_viewModelInterface;
    BindingSet *m_bindings;
    bool m_showQueued = false;
};

} // namespace brivan::ui
