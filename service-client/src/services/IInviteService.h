#pragma once

#include "models/Projects.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace brivan::client {

class IInviteService {
public:
    virtual ~IInviteService() = default;

    // Revokes the invitation; the revoked invitation.
    virtual QCoro::Task<Invite> Delete(QString inviteId) = 0;
};

} // namespace brivan::client
