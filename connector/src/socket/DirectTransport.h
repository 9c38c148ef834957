#pragma once

#include "SocketTransport.h"

namespace brivan::xd {

// The plug-in channel of the design application on this machine, over the IPv4 loopback.
class DirectTransport : public SocketTranpost {
public:
    explicit DirectTransport(quint16 port, FrameLimits limits = {});
};

} // namespace brivan::xd
