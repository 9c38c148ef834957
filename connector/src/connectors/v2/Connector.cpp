/*
 * Handshakes with version 2 and sets ForceRenditionRootVisible on each generate request; sending
 * and retrying stay with the base class.
 */
#include "connectors/v2/Connector.h"

namespace brivan::xd::v2 {

// The base Handshake is not virtual, so this override is what leads SendStrategy to version 2.
QCoro::Task<> Connector::Connect() {
    co_await Handshake();
}

QCoro::Task<> Connector::Handshake() {
    co_await HandshakeAs(2);
}

QCoro::Task<GenerateResponse> Connector::Generate(QString document, std::vector<RenditionPtr> renditions) {
    GenerateRequest request(std::move(document));
    request.Renditions = std::move(renditions);
    request.ForceRenditionRootVisible = true;
    co_return co_await SendStrategy<GenerateResponse>(std::move(request), false);
}

} // namespace brivan::xd::v2
