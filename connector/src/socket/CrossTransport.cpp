/*
 * Reads its host from the settings once, at construction, trimmed so that a blank value counts as
 * unset.
 */
#include "CrossTransport.h"

#include "SocketException.h"

#include <QSettings>

namespace brivan::xd {

CrossTransport::CrossTransport() : CrossTransport(Port) {}

CrossTransport::CrossTransport(quint16 port)
    : SocketTranpost(QSettings().value(HostSetting).toString().trimmed(), port) {}

QCoro::Task<QString> CrossTransport::Send(QString message) {
    // Checked in the coroutine, so constructing without a host succeeds and the exception reaches
    // whoever awaits the send.
    if (Host().isEmpty()) {
        throw SocketException(std::string("The cross-network transport has no host: set \"") + HostSetting +
                              "\" in the local settings");
    }
    co_return co_await SocketTranpost::Send(std::move(message));
}

} // namespace brivan::xd
