#include "DirectTransport.h"

namespace brivan::xd {

DirectTransport::DirectTransport(quint16 port, FrameLimits limits)
    : SocketTranpost(QStringLiteral("127.0.0.1"), port, limits) {}

} // namespace brivan::xd
