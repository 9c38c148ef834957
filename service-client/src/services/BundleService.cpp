#include "services/BundleService.h"

#include "services/Replies.h"

#include <algorithm>

namespace brivan::client {

namespace {

QCoro::Task<std::vector<SpotMessages>> SpotsWithThreads(std::shared_ptr<IApiConnector> api,
                                                        QString designId) {
    QCoro::Task<DataResponse<std::vector<Message>>> messagesRequest = api->GetMessages(designId);
    const DataResponse<std::vector<Spot>> spotsReply = co_await api->GetSpots(designId);
    const DataResponse<std::vector<Message>> messagesReply = co_await std::move(messagesRequest);

    std::vector<Message> messages = DataOf(messagesReply);
    std::stable_sort(messages.begin(), messages.end(), CreatedAtComparer<Message>());
    std::vector<SpotMessages> spots;
    for (const Spot &spot : DataOf(spotsReply)) {
        SpotMessages entry(spot);
        entry.Messages.emplace();
        std::copy_if(messages.begin(), messages.end(), std::back_inserter(*entry.Messages),
                     [&](const Message &message) { return message.BundleSpot == spot.Id; });
        spots.push_back(std::move(entry));
    }
    co_return spots;
}

QCoro::Task<SpotMessages> StoredSpot(QCoro::Task<DataResponse<Spot>> request) {
    const DataResponse<Spot> reply = co_await std::move(request);
    SpotMessages stored(reply.RequireData());
    stored.Messages.emplace();
    co_return stored;
}

} // namespace

BundleService::BundleService(std::shared_ptr<IApiConnector> apiConnector,
                             std::shared_ptr<ISocketConnector> socketConnector)
    : m_apiConnector(std::move(apiConnector)), m_socketConnector(std::move(socketConnector)) {
    // This service is the context: the relay ends with it.
    connect(m_socketConnector.get(), &ISocketConnector::MessageCreated, this,
            [this](ISocketConnector *, const Message &message) { emit MessageCreated(this, message); });
}

QCoro::Task<DesignInfo> BundleService::GetBundle(QString designId) {
    return DataOf(m_apiConnector->GetDesign(std::move(designId)));
}

QCoro::Task<std::vector<SpotMessages>> BundleService::GetSpots(QString designId) {
    return SpotsWithThreads(m_apiConnector, std::move(designId));
}

QCoro::Task<SpotMessages> BundleService::AddSpot(Spot spot) {
    return StoredSpot(m_apiConnector->AddSpot(std::move(spot)));
}

QCoro::Task<Message> BundleService::SendMessage(QString spotId, QString message) {
    return DataOf(m_apiConnector->SendMessage(std::move(spotId), std::move(message)));
}

} // namespace brivan::client
