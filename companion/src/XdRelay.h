#pragma once

#include "appservice/AppServiceMessage.h"
#include "socket/FrameChannel.h"

#include <QCoro/QCoroTask>

namespace brivan::companion {

// Carries the application's plug-in messages to the design application's channel and answers
// with its reply as "response", or with the "error" the application understands: "xd.closed"
// when nothing answers there, "xd.connection-closed" when the connection was lost, and a text
// that says so when the reply did not come within the reply time-out.
class XdRelay {
public:
    XdRelay(QString host, quint16 port, xd::FrameLimits limits = {});

    QCoro::Task<platform::ValueSet> Relay(QString message);

private:
    xd::FrameChannel m_channel;
};

} // namespace brivan::companion
