#include "DialogHost.h"

#include "window/ApplicationView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <coroutine>
#include <stdexcept>

namespace brivan::ui {

namespace detail {

// One waiting ShowDialog call. Ours rather than a signal awaiter: the answer may come long after,
// or never (the host goes away), and each caller waits on its own.
struct DialogCompletion {
    std::optional<int> result;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    void Finish() {
        if (auto waiting = std::exchange(waiter, {})) {
            waiting.resume();
        }
    }
};

} // namespace detail

namespace {

struct Answered {
    std::shared_ptr<detail::DialogCompletion> completion;

    bool await_ready() const noexcept { return completion->result || completion->error; }
    void await_suspend(std::coroutine_handle<> waiter) { completion->waiter = waiter; }
    int await_resume() const {
        if (completion->error) {
            std::rethrow_exception(completion->error);
        }
        return *completion->result;
    }
};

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
    auto waiting = std::move(m_queue);
    for (auto &entry : waiting) {
        entry.completion->error =
            std::make_exception_ptr(std::runtime_error("The dialog was closed with its window"));
        entry.completion->Finish();
    }
}

QCoro::Task<int> DialogHost::ShowDialog(app::DialogRequest request) {
    Validate(request);
    auto completion = std::make_shared<detail::DialogCompletion>();
    m_queue.push_back({std::move(request), completion});
    if (m_queue.size() == 1) {
        ShowFirst();
    }
    // A named awaiter: GCC 12 mishandles temporaries that live across a suspension.
    Answered answered{completion};
    co_return co_await answered;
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
    completion->result = index;
    ShowFirst();
    // Queued: the caller goes on outside the key or click that answered, and the application
    // object outlives the host.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completion] { completion->Finish(); }, Qt::QueuedConnection);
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
