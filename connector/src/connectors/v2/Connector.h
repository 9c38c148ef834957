#pragma once

#include "connectors/Connector.h"

namespace brivan::xd::v2 {

// Version 2 of the plug-in protocol: its own handshake, and renditions forced visible.
class Connector : public xd::Connector {
public:
    using xd::Connector::Connector;

    QCoro::Task<> Connect() override;
    QCoro::Task<GenerateResponse> Generate(QString document, std::vector<RenditionPtr> renditions) override;

protected:
    QCoro::Task<> Handshake();
};

} // namespace brivan::xd::v2
