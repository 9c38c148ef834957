#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace brivan::app {

// One modal dialog: a title (may be empty), a text and its command buttons. Enter chooses the
// default command and Escape the cancel command, each only where the dialog declares one.
struct DialogRequest {
    QString title;
    QString content;
    QList<QString> commands;
    std::optional<int> defaultCommand;
    std::optional<int> cancelCommand;
};

// Shows the application's dialogs one at a time; a dialog asked for while another is open waits
// its turn. The user interface implements it.
class IDialogHost {
public:
    virtual ~IDialogHost() = default;

    // Completes with the index of the chosen command once the dialog is closed.
    virtual QCoro::Task<int> ShowDialog(DialogRequest request) = 0;
};

} // namespace brivan::app
