#include "DialogHost.h"

#include "window/ApplicationView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStyleHints>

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

bool Contains(const QQuickItem *outer, const QQuickItem *item) {
    return item != nullptr && (item == outer || outer->isAncestorOf(item));
}

} // namespace

DialogHost::DialogHost(QQuickWindow &window, QQmlEngine &engine)
    : m_window(&window), m_view(ApplicationView::ForWindow(&window)) {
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
    connect(&window, &QQuickWindow::activeFocusItemChanged, this, &DialogHost::KeepFocus);
    connect(&window, &QObject::destroyed, this, &DialogHost::FailAll);
    window.installEventFilter(this);
}

DialogHost::~DialogHost() {
    if (m_view) {
        m_view->SetModalKeyHandler({});
    }
    FailAll();
}

void DialogHost::FailAll() {
    // Every dialog still open or waiting ends without an answer.
    for (auto &entry : std::exchange(m_queue, {})) {
        entry.completion->Complete(std::nullopt);
    }
    qApp->removeEventFilter(this);
}

QCoro::Task<int> DialogHost::ShowDialog(app::DialogRequest request) {
    Validate(request);
    if (!m_window) {
        throw std::runtime_error("The window of the dialogs is gone");
    }
    auto completion = std::make_shared<Completion<std::optional<int>>>();
    m_queue.push_back({std::move(request), completion});
    if (m_queue.size() == 1) {
        Open();
    }
    const std::optional<std::optional<int>> answer = co_await completion->Wait();
    if (!answer || !*answer) {
        throw std::runtime_error("The dialog was closed with its window");
    }
    co_return **answer;
}

void DialogHost::Open() {
    // Taken first: a popup closed here hands the focus on, and that goes through KeepFocus.
    m_focusBefore = m_window->activeFocusItem();
    ClosePopups();
    m_overlay->setVisible(true);
    // Shortcuts are decided before the key reaches the window: the host accepts them all.
    qApp->installEventFilter(this);
    if (m_view) {
        m_view->SetModalKeyHandler([this](QKeyEvent &event) { return OnKey(event); });
    }
    ShowFirst();
}

void DialogHost::Close() {
    m_overlay->setVisible(false);
    // Else the window's focus scope still leads to the hidden dialog, and the focus given back to
    // the scope itself (where a popup closed meanwhile put it) would land there again.
    m_overlay->setFocus(false);
    qApp->removeEventFilter(this);
    if (m_view) {
        m_view->SetModalKeyHandler({});
    }
    if (m_focusBefore && m_focusBefore->window() == m_window) {
        m_focusBefore->forceActiveFocus();
    }
}

void DialogHost::ShowFirst() {
    const app::DialogRequest &request = m_queue.front().request;
    m_overlay->setProperty("title", request.title);
    m_overlay->setProperty("content", request.content);
    m_overlay->setProperty("commands", QStringList(request.commands));
    m_overlay->setProperty("defaultCommand", request.defaultCommand.value_or(-1));
    // A press still held began before the dialog: it must end neither as a click behind it nor as
    // an answer.
    if (QQuickItem *grabber = m_window->mouseGrabberItem(); grabber && !Contains(m_overlay, grabber)) {
        grabber->ungrabMouse();
    }
    m_swallowing = m_buttonsDown != Qt::NoButton;
    m_pressBeforeShown = m_lastPress;
    m_overlay->forceActiveFocus();
}

void DialogHost::Answer(int index) {
    if (m_queue.empty() || index < 0 || index >= m_queue.front().request.commands.size()) {
        return;
    }
    auto completion = m_queue.front().completion;
    m_queue.pop_front();
    if (m_queue.empty()) {
        Close();
    } else {
        ShowFirst();
    }
    // The caller resumes from the event loop, outside the key or click that answered.
    completion->Complete(index);
}

void DialogHost::ClosePopups() {
    // Popups are found by their class: the controls' popup type has no public C++ interface. They
    // belong to the items that declare them, or to the window itself.
    QSet<QObject *> popups;
    for (QObject *root :
         {static_cast<QObject *>(m_window.data()), static_cast<QObject *>(m_window->contentItem())}) {
        for (QObject *object : root->findChildren<QObject *>()) {
            if (object->inherits("QQuickPopup")) {
                popups.insert(object);
            }
        }
    }
    for (QObject *popup : std::as_const(popups)) {
        if (popup->property("visible").toBool()) {
            QMetaObject::invokeMethod(popup, "close");
        }
    }
}

bool DialogHost::HasFocus() const {
    return Contains(m_overlay, m_window->activeFocusItem());
}

void DialogHost::KeepFocus() {
    if (!IsOpen() || !m_window || HasFocus()) {
        return;
    }
    // Whatever took the focus gets it back once the dialogs are gone.
    m_focusBefore = m_window->activeFocusItem();
    m_overlay->forceActiveFocus();
}

void DialogHost::MoveFocus(bool forward) {
    QQuickItem *current = m_window->activeFocusItem();
    if (current == nullptr) {
        return;
    }
    // The window's chain runs through the page as well; the dialog keeps to its own part of it.
    QQuickItem *next = current;
    for (int guard = 0; guard < 10000; ++guard) {
        next = next->nextItemInFocusChain(forward);
        if (next == nullptr || next == current) {
            return;
        }
        if (next != m_overlay && Contains(m_overlay, next)) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool DialogHost::OnKey(QKeyEvent &event) {
    const bool press = event.type() == QEvent::KeyPress;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (press) {
            MoveFocus(event.key() == Qt::Key_Tab && !event.modifiers().testFlag(Qt::ShiftModifier));
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: {
        const bool enter = event.key() != Qt::Key_Escape;
        if (press && !event.isAutoRepeat() && !m_queue.empty()) {
            const app::DialogRequest &request = m_queue.front().request;
            if (const auto command = enter ? request.defaultCommand : request.cancelCommand) {
                Answer(*command);
            }
        }
        return true;
    }
    default:
        // Space on a focused button answers with it; nothing reaches the page.
        return !HasFocus();
    }
}

bool DialogHost::FilterPointer(QEvent::Type type, const QMouseEvent &event) {
    m_buttonsDown = event.buttons();
    if (type == QEvent::MouseButtonPress) {
        const std::optional<quint64> before = m_pressBeforeShown;
        m_lastPress = event.timestamp();
        if (!IsOpen() || m_swallowing) {
            return m_swallowing;
        }
        const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (before && event.timestamp() - *before < interval) {
            // The second click of a double-click whose first click came before this dialog.
            m_swallowing = true;
            return true;
        }
        m_pressBeforeShown.reset();
        return false;
    }
    if (!m_swallowing) {
        return false;
    }
    if (type == QEvent::MouseButtonRelease && event.buttons() == Qt::NoButton) {
        m_swallowing = false;
    }
    return true;
}

bool DialogHost::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (watched == m_window) {
            return FilterPointer(event->type(), static_cast<QMouseEvent &>(*event));
        }
        return false;
    case QEvent::ShortcutOverride: {
        auto *item = qobject_cast<QQuickItem *>(watched);
        if (IsOpen() && (watched == m_window || (item && item->window() == m_window))) {
            event->accept();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace brivan::ui
