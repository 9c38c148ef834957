#pragma once

#include "core/Completion.h"
#include "messages/IDialogHost.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

class QKeyEvent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace brivan::ui {

class ApplicationView;

// Shows the application's dialogs over the window's content, one at a time; a dialog asked for
// while another is open waits its turn. While a dialog is open it has the keyboard: Enter chooses
// its default command and Escape its cancel command, each only where the dialog declares one, and
// no key reaches the window's handlers. A dialog without a cancel command ignores Escape and is
// answered only by its buttons ("dialogCommand0", "dialogCommand1"... by objectName).
class DialogHost : public QObject, public app::IDialogHost {
    Q_OBJECT

public:
    DialogHost(QQuickWindow &window, QQmlEngine &engine);
    // Dialogs still open or waiting fail with an error.
    ~DialogHost() override;

    // Fails at once for a dialog without commands or with a default or cancel command outside them.
    QCoro::Task<int> ShowDialog(app::DialogRequest request) override;

    bool IsOpen() const { return !m_queue.empty(); }

private:
    struct Entry {
        app::DialogRequest request;
        // Completed with the chosen command, or with none when the host goes away first.
        std::shared_ptr<Completion<std::optional<int>>> completion;
    };

private slots:
    void Answer(int index);

private:
    void ShowFirst();
    bool OnKey(QKeyEvent &event);

    QQuickWindow &m_window;
    QPointer<ApplicationView> m_view;
    QPointer<QQuickItem> m_overlay;
    QPointer<QQuickItem> m_focusBefore;
    // The first entry is the open dialog.
    std::deque<Entry> m_queue;
};

} // namespace brivan::ui
