#pragma once

#include "SocketTransport.h"

namespace brivan::xd {

// The plug-in channel of a design application on another machine of the local network. Its host
// comes from the local settings and has no default: until it is set, every send fails and names
// the setting.
class CrossTransport : public SocketTranpost {
public:
    // Key of the host in the application's local settings (QSettings).
    static constexpr const char *HostSetting = "CrossTransport/Host";
    static constexpr quint16 Port = 9000;

    CrossTransport();

protected:
    // Another port, for tests that cannot count on Port being free on their machine.
    explicit CrossTransport(quint16 port);

    QCoro::Task<QString> Send(QString message) override;
};

} // namespace brivan::xd
