#pragma once

#include "AppServiceConnection.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

namespace brivan::platform {

// The companion's end: connects to the application's channel, checks that the application runs as
// this user and presents the token. Throws brivan::IOException when the channel cannot be reached
// in time. The application closes a connection whose token it does not accept, so a refused
// client sees its connection close.
QCoro::Task<std::shared_ptr<AppServiceConnection>> ConnectToAppService(QString channel, QString token,
                                                                       std::chrono::milliseconds timeout,
                                                                       AppServiceLimits limits = {});

} // namespace brivan::platform
