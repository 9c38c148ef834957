#include "UserControl.h"

#include "Operation.h"
#include "ViewModelResolution.h"
#include "core/Spawn.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QQuickWindow>

namespace brivan::ui {

namespace {

// Takes the view model by value: it lives as long as the operation, whatever becomes of the page.
QCoro::Task<> RunOperation(std::shared_ptr<QObject> viewModel, Operation operation, QVariantMap properties,
                           QVariantList arguments, QPointer<UserControl> control,
                           std::function<void(UserControl &)> afterwards) {
    for (auto property = properties.cbegin(); property != properties.cend(); ++property) {
        if (!viewModel->setProperty(property.key().toUtf8().constData(), property.value())) {
            throw std::invalid_argument(QStringLiteral("%1 cannot take %2 as its property \"%3\"")
                                            .arg(QString::fromLatin1(viewModel->metaObject()->className()),
                                                 QString::fromLatin1(property.value().typeName()),
                                                 property.key())
                                            .toStdString());
        }
    }
    QCoro::Task<> running = operation.Call(*viewModel, arguments);
    co_await std::move(running);
    // A page that was left is out of the window at once but deleted only later: it is never shown
    // again, so nothing more happens on it (a load that navigated away itself ends there too).
    if (afterwards && control && control->window() != nullptr) {
        afterwards(*control);
    }
}

} // namespace

UserControl::UserControl(QQuickItem *parent) : QQuickItem(parent), m_bindings(new BindingSet(this)) {}

void UserControl::SetViewModel(std::shared_ptr<QObject> viewModel) {
    if (viewModel == m_viewModel) {
        return;
    }
    if (viewModel) {
        // Also for a view model that is not one of ours (a test's): no collection may delete it.
        QQmlEngine::setObjectOwnership(viewModel.get(), QQmlEngine::CppOwnership);
    }
    m_viewModel = std::move(viewModel);
    emit viewModelChanged();
}

void UserControl::SetViewModelInterface(const QString &name) {
    if (name == m_viewModelInterface) {
        return;
    }
    m_viewModelInterface = name;
    emit viewModelInterfaceChanged();
}

ApplicationView *UserControl::View() const {
    return ApplicationView::ForWindow(window());
}

void UserControl::load(const QString &operation, const QVariantMap &properties,
                       const QVariantList &arguments) {
    Start(operation, properties, arguments, true);
}

void UserControl::invoke(const QString &operation, const QVariantList &arguments) {
    Start(operation, {}, arguments, false);
}

void UserControl::Start(const QString &name, const QVariantMap &properties, const QVariantList &arguments,
                        bool isLoad) {
    if (!m_viewModel) {
        return;
    }
    QString error;
    const std::optional<Operation> operation = Operation::Find(*m_viewModel, name, arguments.size(), error);
    if (!operation) {
        qmlWarning(this) << error;
        return;
    }
    std::function<void(UserControl &)> afterwards;
    if (isLoad) {
        afterwards = [name](UserControl &control) { control.FinishLoad(name); };
    }
    Spawn(RunOperation(m_viewModel, *operation, properties, arguments, this, std::move(afterwards)),
          Observe::Observed, operation->Describe(*m_viewModel).toStdString());
}

void UserControl::FinishLoad(const QString &operation) {
    m_bindings->Update();
    emit loadCompleted(operation);
}

void UserControl::ResolveViewModel() {
    if (m_viewModelInterface.isEmpty()) {
        return;
    }
    const QQmlEngine *engine = qmlEngine(this);
    const auto resolver = engine ? ViewModelResolver(*engine) : nullptr;
    if (!resolver) {
        qmlWarning(this) << "No view-model resolver is set for this engine: \"" << m_viewModelInterface
                         << "\" cannot be resolved";
        return;
    }
    try {
        SetViewModel(resolver->Resolve(m_viewModelInterface));
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}

void UserControl::OnLoaded() {
    emit loaded();
}

void UserControl::componentComplete() {
    QQuickItem::componentComplete();
    if (!ResolvesOnNavigation()) {
        ResolveViewModel();
    }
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
