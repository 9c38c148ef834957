#pragma once

#include "messages/IDialogHost.h"
#include "messages/IUserMessageService.h"

#include <memory>

namespace brivan::app {

class UserMessageService : public IUserMessageService {
public:
    explicit UserMessageService(std::shared_ptr<IDialogHost> dialogHost);

    QCoro::Task<> DisplayExceptionAsync(std::exception_ptr exception) override;
    QCoro::Task<bool> AskForLogout() override;

private:
    std::shared_ptr<IDialogHost> m_dialogHost;
};

} // namespace brivan::app
