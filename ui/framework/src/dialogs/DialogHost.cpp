#include "DialogHost.h"

#include "window/ApplicationView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <stdexcept>

namespace brivan::ui {

namespace {

void Validate(const app::DialogRequest &request) {
    if (request.commands.isEmpty()) {
        throw std::invalid_argument("A dialog needs at least one command");
    }
    const auto inRange = [&](const std::optional<int> &command) {
        return !command || (*command >= 0 && *command < request.commands.size());
    };
    if (!inRange(request.defaultCommand) || !inRange(request.cancelCommand)) {
        throw std::invalid_argument("A dialog's default or cancel command is not one of its commands");
    }
}

} // namespace

DialogHost::DialogHost(QQuickWindow &window, QQmlEngine &engine)
    : m_window(window), m_view(ApplicationView::ForWindow(&window)) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/brivan/framework/DialogOverlay.qml")));
    QObject *created = component.beginCreate(engine.rootContext());
    m_overlay = qobject_cast<QQuickItem *>(created);
    if (m_overlay == nullptr) {
        delete created;
        throw std::runtime_error("The dialog markup failed to load: " +
                                 component.errorString().toStdString());
    }
    QQmlEngine::setObjectOwnership(m_overlay, QQmlEngine::CppOwnership);
    m_overlay->setParent(this);
    m_overlay->setParentItem(window.contentItem());
    component.completeCreate();
    connect(m_overlay, SIGNAL(answered(int)), this, SLOT(Answer(int)));
}

DialogHost::~DialogHost() {
    if (m_view) {
        m_view->SetModalKeyHandler({});
    }
    // Every dialog still open or waiting ends without an answer.
    for (auto &entry : std::exchange(m_queue, {})) {
        entry.completion->Complete(std::nullopt);
    }
}

QCoro::Task<int> DialogHost::ShowDialog(app::DialogRequest request) {
    Validate(request);
    auto completion = std::make_shared<Completion<std::optional<int>>>();
    m_queue.push_back({std::move(request), completion});
    if (m_queue.size() == 1) {
        ShowFirst();
    }
    const std::optional<std::optional<int>> answer = co_await completion->Wait();
    if (!answer || !*answer) {
        throw std::runtime_error("The dialog was closed with its window");
    }
    co_return **answer;
}

void DialogHost::ShowFirst() {
    if (m_queue.empty()) {
        m_overlay->setVisible(false);
        m_view->SetModalKeyHandler({});
        if (m_focusBefore) {
            m_focusBefore->forceActiveFocus();
        }
        return;
    }
    const app::DialogRequest &request = m_queue.front().request;
    m_overlay->setProperty("title", request.title);
    m_overlay->setProperty("content", request.content);
    m_overlay->setProperty("commands", QStringList(request.commands));
    m_overlay->setProperty("defaultCommand", request.defaultCommand.value_or(-1));
    if (!m_overlay->isVisible()) {
        m_focusBefore = m_window.activeFocusItem();
        m_overlay->setVisible(true);
    }
    m_overlay->forceActiveFocus();
    m_view->SetModalKeyHandler([this](QKeyEvent &event) { return OnKey(event); });
}

void DialogHost::Answer(int index) {
    if (m_queue.empty() || index < 0 || index >= m_queue.front().request.commands.size()) {
        return;
    }
    auto completion = m_queue.front().completion;
    m_queue.pop_front();
    ShowFirst();
    // The caller resumes from the event loop, outside the key or click that answered.
    completion->Complete(index);
}

bool DialogHost::OnKey(QKeyEvent &event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const bool escape = event.key() == Qt::Key_Escape;
    if (!enter && !escape) {
        return false;
    }
    if (event.type() == QEvent::KeyPress && !event.isAutoRepeat() && !m_queue.empty()) {
        const app::DialogRequest &request = m_queue.front().request;
        if (const auto command = enter ? request.defaultCommand : request.cancelCommand) {
            Answer(*command);
        }
    }
    return true;
}

} // namespace brivan::ui
