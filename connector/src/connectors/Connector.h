#pragma once

#include "connectors/IConnector.h"
#include "core/IOException.h"
#include "protocol/Requests.h"
#include "transport/BaseTransport.h"

#include <memory>
#include <type_traits>

namespace brivan::xd {

// Version 1 of the plug-in protocol.
class Connector : public IConnector {
public:
    explicit Connector(std::shared_ptr<ITransport> transport);

    QCoro::Task<> Connect() override;
    QCoro::Task<ListDocumentsResponse> ListDocuments() final;
    QCoro::Task<GetDocumentResponse> GetDocument(QString document) final;
    QCoro::Task<GetInteractionsResponse> GetInteractions(QString document) final;
    QCoro::Task<GenerateResponse> Generate(QString document, std::vector<RenditionPtr> renditions) override;

protected:
    QCoro::Task<> Handshake();
    // The handshake of the given protocol version; a refused one raises "Handshake failed".
    QCoro::Task<> HandshakeAs(std::int32_t apiVersion);

    // Sends one request, handshaking first on a connector not yet connected. A plug-in that lost
    // its session (after a restart) answers with the input/output error: then the handshake is redone
    // and the request sent once more.
    template <typename T, typename Data> QCoro::Task<T> SendStrategy(Data data, bool isRetry) {
        if (!m_isConnected) {
            // Marked before the handshake goes out, so the handshake's own send does not recurse.
            m_isConnected = true;
            if constexpr (!std::is_same_v<Data, HandshakeRequest>) {
                co_await Connect();
            }
        }
        try {
            co_return co_await m_transport->template Send<T>(data);
        } catch (const IOException &) {
            if (isRetry) {
                throw;
            }
        }
        m_isConnected = false;
        co_return co_await SendStrategy<T>(std::move(data), true);
    }

    const std::shared_ptr<ITransport> m_transport;

private:
    bool m_isConnected = false;
};

} // namespace brivan::xd
