#pragma once

#include "api/IApiConnector.h"
#include "services/IInviteService.h"

#include <memory>

namespace brivan::client {

class InviteService : public IInviteService {
public:
    explicit InviteService(std::shared_ptr<IApiConnector> apiConnector);

    QCoro::Task<Invite> Delete(QString inviteId) override;

private:
    const std::shared_ptr<IApiConnector> m_apiConnector;
};

} // namespace brivan::client
