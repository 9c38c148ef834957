#pragma once

#include "AppServiceMessage.h"

#include <QCoro/QCoroTask>

namespace brivan::platform {

// One side of an application-service connection, as a sender of requests sees it.
class IAppServiceConnection {
public:
    virtual ~IAppServiceConnection() = default;

    // Sends one request and gives the peer's response. It never throws for the connection's sake:
    // a lost or closed connection answers with the status Failure.
    virtual QCoro::Task<AppServiceResponse> SendMessage(ValueSet message) = 0;
};

} // namespace brivan::platform
