#pragma once

#include "models/Designs.h"
#include "models/Spots.h"
#include "services/SpotMessages.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <vector>

namespace brivan::client {

// The comment spots of a design with their threads, and the messages that the live channel
// announces (MessageCreated, on the thread that runs the channel). Failures of the web API client
// pass through unchanged.
class IBundleService : public QObject {
    Q_OBJECT

public:
    virtual QCoro::Task<DesignInfo> GetBundle(QString designId) = 0;
    // Every spot of the design, in the service's order, each with its messages oldest first.
    virtual QCoro::Task<std::vector<SpotMessages>> GetSpots(QString designId) = 0;
    // The stored spot, with an empty thread.
    virtual QCoro::Task<SpotMessages> AddSpot(Spot spot) = 0;
    // Sends the message through the web API; the created message.
    virtual QCoro::Task<Message> SendMessage(QString spotId, QString message) = 0;

signals:
    void MessageCreated(brivan::client::IBundleService *sender, const brivan::client::Message &message);

protected:
    explicit IBundleService(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace brivan::client
