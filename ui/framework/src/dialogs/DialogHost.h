#pragma once

#include "core/Completion.h"
#include "messages/IDialogHost.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace brivan::ui {

class ApplicationView;

// Shows the application's dialogs over the window's content, one at a time; a dialog asked for
// while another is open waits its turn. While a dialog is open it is modal:
// - Keys: Enter chooses its default command and Escape its cancel command, each only where the
//   dialog declares one; Tab moves only between its buttons; no other key reaches anything but the
//   dialog, neither the window's handlers nor the page's controls nor their shortcuts. A dialog
//   without a cancel command ignores Escape and is answered only by its buttons ("dialogCommand0",
//   "dialogCommand1"... by objectName).
// - Focus stays in the dialog; what took the focus meanwhile (a page just shown) gets it when the
//   last dialog closes, or else what had it before.
// - Pointer: the page's popups (menus, combo lists, flyouts) are closed when a dialog appears, and
//   any opened later stays below it. A click that began before a dialog appeared, or the second
//   click of a double-click that began then, answers neither it nor the dialog after it.
// The host holds its window by a guarded pointer: once the window is gone, dialogs still waiting
// fail and new ones fail at once.
class DialogHost : public QObject, public app::IDialogHost {
    Q_OBJECT

public:
    DialogHost(QQuickWindow &window, QQmlEngine &engine);
    // Dialogs still open or waiting fail with an error.
    ~DialogHost() override;

    // Fails at once for a dialog without commands or with a default or cancel command outside them,
    // and once the window is gone.
    QCoro::Task<int> ShowDialog(app::DialogRequest request) override;

    bool IsOpen() const { return !m_queue.empty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        app::DialogRequest request;
        // Completed with the chosen command, or with none when the host or its window goes first.
        std::shared_ptr<Completion<std::optional<int>>> completion;
    };

private slots:
    void Answer(int index);

private:
    void ShowFirst();
    void Open();
    void Close();
    void FailAll();
    void ClosePopups();
    bool OnKey(QKeyEvent &event);
    bool FilterPointer(QEvent::Type type, const QMouseEvent &event);
    bool HasFocus() const;
    void MoveFocus(bool forward);
    void KeepFocus();

    QPointer<QQuickWindow> m_window;
    QPointer<ApplicationView> m_view;
    QPointer<QQuickItem> m_overlay;
    QPointer<QQuickItem> m_focusBefore;
    // The first entry is the open dialog.
    std::deque<Entry> m_queue;

    // Pointer state of the window, followed whether or not a dialog is open.
    Qt::MouseButtons m_buttonsDown;
    std::optional<quint64> m_lastPress;
    // The last press before the open dialog appeared, until a press of its own arrives.
    std::optional<quint64> m_pressBeforeShown;
    // Swallowing the rest of a click that does not belong to the open dialog, up to its release.
    bool m_swallowing = false;
};

} // namespace brivan::ui
