#include "UserMessageService.h"

#include <stdexcept>

namespace brivan::app {

namespace {

constexpr int SignOutCommand = 0;
constexpr int CancelCommand = 1;

QString MessageOf(std::exception_ptr exception) {
    const QString unknown = QStringLiteral("Unknown error");
    if (!exception) {
        return unknown;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return unknown;
    }
}

} // namespace

UserMessageService::UserMessageService(std::shared_ptr<IDialogHost> dialogHost)
    : m_dialogHost(std::move(dialogHost)) {
    if (!m_dialogHost) {
        throw std::invalid_argument("UserMessageService needs a dialog host");
    }
}

QCoro::Task<> UserMessageService::DisplayExceptionAsync(std::exception_ptr exception) {
    DialogRequest request;
    request.title = QStringLiteral("Error");
    request.content = MessageOf(exception);
    request.commands = {QStringLiteral("OK")};
    // A content dialog is closed by Escape as well as by its button.
    request.defaultCommand = 0;
    request.cancelCommand = 0;
    co_await m_dialogHost->ShowDialog(std::move(request));
}

QCoro::Task<bool> UserMessageService::AskForLogout() {
    DialogRequest request;
    request.content = QStringLiteral("Are you sure want to sign out?");
    request.commands = {QStringLiteral("Sign out"), QStringLiteral("Cancel")};
    request.defaultCommand = SignOutCommand;
    request.cancelCommand = CancelCommand;
    const int chosen = co_await m_dialogHost->ShowDialog(std::move(request));
    co_return chosen == SignOutCommand;
}

} // namespace brivan::app
