#pragma once

#include "protocol/Rendition.h"
#include "protocol/Responses.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

namespace brivan::xd {

// The plug-in protocol of one version over one transport.
class IConnector {
public:
    virtual ~IConnector() = default;

    // Completes the handshake.
    virtual QCoro::Task<> Connect() = 0;
    virtual QCoro::Task<ListDocumentsResponse> ListDocuments() = 0;
    virtual QCoro::Task<GetDocumentResponse> GetDocument(QString document) = 0;
    virtual QCoro::Task<GetInteractionsResponse> GetInteractions(QString document) = 0;
    // The reply's paths correspond position by position to the renditions asked for.
    virtual QCoro::Task<GenerateResponse> Generate(QString document,
                                                   std::vector<RenditionPtr> renditions) = 0;
};

} // namespace brivan::xd
