#pragma once

#include "KeyEventArgs.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QKeyEvent;
class QQuickWindow;

namespace brivan::ui {

// A back request from the system back button. A handler that acts on it sets `handled`.
class BackRequestedEventArgs : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool handled MEMBER m_handled)

public:
    bool Handled() const { return m_handled; }
    void SetHandled(bool handled) { m_handled = handled; }

private:
    bool m_handled = false;
};

// The window as the pages and the application object see it: its title, the system back button
// and its requests, the close request, and the window-wide key events. There is one per window,
// made on first use and owned by the window.
//
// Key routing: `keyUp` is raised for every released key and `acceleratorKeyActivated` for every
// pressed and released key, wherever the focus is; auto-repeated events are dropped, so a held key
// is one press and one release. While a modal key handler is set (an open dialog), no window
// handler sees a key, nor later the repeats and the release of a key pressed meanwhile, and no item
// gets those repeats: a key that closed a dialog never reaches the page behind it. That release is awaited
// only until the window loses the focus or the key is pressed anew.
class ApplicationView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY titleChanged)
    Q_PROPERTY(bool backButtonVisible READ BackButtonVisible WRITE SetBackButtonVisible NOTIFY
                   backButtonVisibleChanged)

public:
    // Completes with true when it handled the request: the window then stays open.
    using CloseRequestedHandler = std::function<QCoro::Task<bool>()>;
    // Sees every key event while set; true keeps the event from the window's items as well.
    using ModalKeyHandler = std::function<bool(QKeyEvent &)>;

    static ApplicationView *ForWindow(QQuickWindow *window);

    QString Title() const { return m_title; }
    void SetTitle(const QString &title);

    bool BackButtonVisible() const { return m_backButtonVisible; }
    void SetBackButtonVisible(bool visible);

    // What the system back button does: raises `backRequested`; true when a handler handled it.
    Q_INVOKABLE bool RequestBack();

    // One handler decides every close request. While it runs, further close requests are ignored;
    // a handler that fails is reported and the window closes, so the user is never kept in.
    void SetCloseRequestedHandler(CloseRequestedHandler handler);

    void SetModalKeyHandler(ModalKeyHandler handler);

signals:
    void titleChanged();
    void backButtonVisibleChanged();
    void backRequested(brivan::ui::BackRequestedEventArgs *args);
    void keyUp(brivan::ui::KeyEventArgs *args);
    void acceleratorKeyActivated(brivan::ui::KeyEventArgs *args);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ApplicationView(QQuickWindow *window);

    bool FilterKey(QKeyEvent &event);
    void RouteKey(KeyEventArgs::EventType type, const QKeyEvent &event);
    QCoro::Task<> DecideClose(CloseRequestedHandler handler);

    QQuickWindow *m_window;
    QString m_title;
    bool m_backButtonVisible = false;
    CloseRequestedHandler m_closeHandler;
    bool m_closePending = false;
    bool m_closeApproved = false;
    ModalKeyHandler m_modalKeyHandler;
    QSet<int> m_keysPressedWhileModal;
};

} // namespace brivan::ui
