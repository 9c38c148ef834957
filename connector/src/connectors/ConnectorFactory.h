#pragma once

#include "connectors/IConnectorFactory.h"
#include "core/Completion.h"
#include "transport/ITransport.h"

#include <memory>

namespace brivan::xd {

// Hands out one connector for its whole life: version 2 first, version 1 when the plug-in finds
// version 2 too new.
class ConnectorFactory : public IConnectorFactory {
public:
    explicit ConnectorFactory(std::shared_ptr<ITransport> transport);

    // A call made while a creation is still handshaking waits for that creation and shares its
    // outcome, so nobody gets a connector mid-handshake or the version 2 connector that a fallback
    // is about to replace. Once a creation has succeeded, its connector comes back at once for the
    // factory's life. After a failed one (the design application was not running, say) the next
    // call runs the whole sequence again: the plug-in met then may speak version 1 only.
    QCoro::Task<std::shared_ptr<IConnector>> Create() override;

private:
    QCoro::Task<> Connect();

    const std::shared_ptr<ITransport> m_transport;
    std::shared_ptr<IConnector> m_connector;
    std::shared_ptr<Completion<std::exception_ptr>> m_creation;
    bool m_connected = false;
};

} // namespace brivan::xd
