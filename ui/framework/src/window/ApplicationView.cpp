#include "ApplicationView.h"

#include "core/Spawn.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace brivan::ui {

ApplicationView *ApplicationView::ForWindow(QQuickWindow *window) {
    if (window == nullptr) {
        return nullptr;
    }
    if (auto *existing = window->findChild<ApplicationView *>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new ApplicationView(window);
}

ApplicationView::ApplicationView(QQuickWindow *window) : QObject(window), m_window(window) {
    m_title = window->title();
    window->installEventFilter(this);
}

void ApplicationView::SetTitle(const QString &title) {
    if (title == m_title) {
        return;
    }
    m_title = title;
    m_window->setTitle(title);
    emit titleChanged();
}

void ApplicationView::SetBackButtonVisible(bool visible) {
    if (visible == m_backButtonVisible) {
        return;
    }
    m_backButtonVisible = visible;
    emit backButtonVisibleChanged();
}

bool ApplicationView::RequestBack() {
    BackRequestedEventArgs args;
    try {
        emit backRequested(&args);
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
    return args.Handled();
}

void ApplicationView::SetCloseRequestedHandler(CloseRequestedHandler handler) {
    m_closeHandler = std::move(handler);
}

void ApplicationView::SetModalKeyHandler(ModalKeyHandler handler) {
    m_modalKeyHandler = std::move(handler);
}

bool ApplicationView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return FilterKey(static_cast<QKeyEvent &>(*event));
    case QEvent::FocusOut:
        // The releases of keys held now go to another window: none of them is awaited any longer.
        m_keysPressedWhileModal.clear();
        return false;
    case QEvent::Close:
        if (m_closeApproved || !m_closeHandler) {
            return false;
        }
        event->ignore();
        if (!m_closePending) {
            m_closePending = true;
            Spawn(DecideClose(m_closeHandler), Observe::Observed, "the close request");
        }
        return true;
    default:
        return false;
    }
}

bool ApplicationView::FilterKey(QKeyEvent &event) {
    const bool press = event.type() == QEvent::KeyPress;
    // A held key comes as its press, pairs of repeated release and press, and its own release: only
    // that last release ends what the key did.
    const bool release = !press && !event.isAutoRepeat();
    if (m_modalKeyHandler) {
        if (press) {
            m_keysPressedWhileModal.insert(event.key());
        } else if (release) {
            m_keysPressedWhileModal.remove(event.key());
        }
        // Copied: the handler may close the dialog, which clears the member.
        auto handler = m_modalKeyHandler;
        try {
            return handler(event);
        } catch (...) {
            ReportUnhandled(std::current_exception());
            return true;
        }
    }
    if (event.isAutoRepeat()) {
        // The repeats of a key held since a dialog was open are that key's, which the page never
        // got: they reach no item either.
        return m_keysPressedWhileModal.contains(event.key());
    }
    if (press) {
        // A new press of the key: whatever release of an earlier one was awaited has been lost.
        m_keysPressedWhileModal.remove(event.key());
    } else if (m_keysPressedWhileModal.remove(event.key())) {
        return false;
    }
    RouteKey(press ? KeyEventArgs::EventType::KeyDown : KeyEventArgs::EventType::KeyUp, event);
    return false;
}

void ApplicationView::RouteKey(KeyEventArgs::EventType type, const QKeyEvent &event) {
    KeyEventArgs args(type, event.key(), event.modifiers());
    try {
        emit acceleratorKeyActivated(&args);
        if (type == KeyEventArgs::EventType::KeyUp) {
            emit keyUp(&args);
        }
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}

QCoro::Task<> ApplicationView::DecideClose(CloseRequestedHandler handler) {
    QPointer<ApplicationView> self(this);
    bool handled = false;
    try {
        handled = co_await handler();
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    m_closePending = false;
    if (!handled) {
        // Queued: a handler that decides at once runs inside the close event, where the window
        // ignores a second close.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_closeApproved = true;
                m_window->close();
                m_closeApproved = false;
            },
            Qt::QueuedConnection);
    }
}

} // namespace brivan::ui
