#include "services/InviteService.h"

#include "services/Replies.h"

namespace brivan::client {

InviteService::InviteService(std::shared_ptr<IApiConnector> apiConnector)
    : m_apiConnector(std::move(apiConnector)) {}

QCoro::Task<Invite> InviteService::Delete(QString inviteId) {
    return DataOf(m_apiConnector->DeleteInvite(std::move(inviteId)));
}

} // namespace brivan::client
