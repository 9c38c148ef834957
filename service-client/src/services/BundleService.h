#pragma once

#include "api/IApiConnector.h"
#include "api/ISocketConnector.h"
#include "services/IBundleService.h"

#include <memory>

namespace brivan::client {

// The spots-and-messages service behind the bundle viewer. It relays the live channel's
// message-created events for as long as it exists.
class BundleService : public IBundleService {
    Q_OBJECT

public:
    BundleService(std::shared_ptr<IApiConnector> apiConnector,
                  std::shared_ptr<ISocketConnector> socketConnector);

    QCoro::Task<DesignInfo> GetBundle(QString designId) override;
    // The spots and the messages are asked for at once. Spots and messages are matched by exact
    // identifier; a message of no listed spot is left out. When the spots cannot be read, this
    // fails at once without waiting for the messages.
    QCoro::Task<std::vector<SpotMessages>> GetSpots(QString designId) override;
    QCoro::Task<SpotMessages> AddSpot(Spot spot) override;
    QCoro::Task<Message> SendMessage(QString spotId, QString message) override;

private:
    const std::shared_ptr<IApiConnector> m_apiConnector;
    const std::shared_ptr<ISocketConnector> m_socketConnector;
};

} // namespace brivan::client
