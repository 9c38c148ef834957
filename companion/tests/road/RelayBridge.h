#pragma once

#include "bridge/ServiceBridgeTransport.h"

namespace brivan::companion::test {

// The application's bridge with its raw relay open to the road tests.
class RelayBridge : public xd::ServiceBridgeTransport {
public:
    using xd::ServiceBridgeTransport::ServiceBridgeTransport;

    QCoro::Task<QString> Relay(QString message) { return Send(std::move(message)); }

    // The plug-in's list of open documents, after the handshake it wants first.
    QCoro::Task<QString> ListDocuments() {
        co_await Send(R"({"clientId":"io.brivan.plugin","apiVersion":2})");
        co_return co_await Send(R"({"request":"list.open_documents"})");
    }
};

} // namespace brivan::companion::test
