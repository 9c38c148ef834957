/*
 * Passes sends and connection checks to one frame channel, keeping its own copy of the host for
 * derived classes.
 */
#include "SocketTransport.h"

namespace brivan::xd {

SocketTranpost::SocketTranpost(QString host, quint16 port, FrameLimits limits)
    : m_host(host), m_channel(std::move(host), port, limits) {}

bool SocketTranpost::IsConnected() const {
    return m_channel.IsConnected();
}

QCoro::Task<QString> SocketTranpost::Send(QString message) {
    return m_channel.Exchange(std::move(message));
}

} // namespace brivan::xd
