#pragma once

#include "FrameChannel.h"
#include "transport/BaseTransport.h"

namespace brivan::xd {

// Speaks the plug-in protocol straight over TCP to the design application's plug-in channel, one
// length-prefixed frame each way. Failures reach BaseTransport unchanged: the input/output error
// of a broken connection (which the connector retries once, on a fresh connection) or the
// SocketException of a failed connection attempt (not retried).
class SocketTranpost : public BaseTransport {
public:
    using BaseTransport::Send;

    SocketTranpost(QString host, quint16 port, FrameLimits limits = {});

    bool IsConnected() const override;

protected:
    QCoro::Task<QString> Send(QString message) override;

    const QString &Host() const { return m_host; }

private:
    QString m_host;
    FrameChannel m_channel;
};

} // namespace brivan::xd
