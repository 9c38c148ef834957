/*
 * Builds the requests of the plug-in protocol and sends them all through SendStrategy. Each passes
 * false for isRetry, which leaves room for one new handshake and one repeat after an IOException.
 */
#include "connectors/Connector.h"

#include <stdexcept>

namespace brivan::xd {

Connector::Connector(std::shared_ptr<ITransport> transport) : m_transport(std::move(transport)) {
    if (!m_transport) {
        throw std::invalid_argument("A connector needs a transport");
    }
}

// SendStrategy calls this virtual method whenever it has to handshake, so an override also decides
// the version used when a lost session is renewed.
QCoro::Task<> Connector::Connect() {
    co_await Handshake();
}

QCoro::Task<> Connector::Handshake() {
    co_await HandshakeAs(1);
}

QCoro::Task<> Connector::HandshakeAs(std::int32_t apiVersion) {
    HandshakeRequest request;
    request.ApiVersion = apiVersion;
    // Going through SendStrategy marks the connector as connected, so a request made after an
    // explicit Connect sends no second handshake.
    const auto response = co_await SendStrategy<HandshakeResponse>(request, false);
    if (!response.Success) {
        throw std::runtime_error("Handshake failed");
    }
}

QCoro::Task<ListDocumentsResponse> Connector::ListDocuments() {
    co_return co_await SendStrategy<ListDocumentsResponse>(ListDocumentsRequest(), false);
}

QCoro::Task<GetDocumentResponse> Connector::GetDocument(QString document) {
    co_return co_await SendStrategy<GetDocumentResponse>(GetDocumentRequest(std::move(document)), false);
}

QCoro::Task<GetInteractionsResponse> Connector::GetInteractions(QString document) {
    co_return co_await SendStrategy<GetInteractionsResponse>(GetInteractionsRequest(std::move(document)),
                                                             false);
}

QCoro::Task<GenerateResponse> Connector::Generate(QString document, std::vector<RenditionPtr> renditions) {
    GenerateRequest request(std::move(document));
    request.Renditions = std::move(renditions);
    co_return co_await SendStrategy<GenerateResponse>(std::move(request), false);
}

} // namespace brivan::xd
