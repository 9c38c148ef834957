#pragma once

#include <QCoro/QCoroTask>

#include <exception>

namespace brivan::app {

// The two modal dialogs of the application.
class IUserMessageService {
public:
    virtual ~IUserMessageService() = default;

    // Shows the "Error" dialog with the failure's message; completes once it is closed.
    virtual QCoro::Task<> DisplayExceptionAsync(std::exception_ptr exception) = 0;
    // Asks whether to sign out; true only when the user confirms.
    virtual QCoro::Task<bool> AskForLogout() = 0;
};

} // namespace brivan::app
