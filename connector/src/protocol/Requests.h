/*
 * Plain data for the requests sent to the plug-in, which ProtocolJson::WriteRequest turns into
 * JSON. Each constructor fixes the request name, so callers supply only the document and the
 * optional parts.
 */
#pragma once

#include "protocol/Rendition.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivan::xd {

// Opens a session; unlike the requests below it has no "request" member.
struct HandshakeRequest {
    QString ClientId = QStringLiteral("io.brivan.plugin");
    std::int32_t ApiVersion = 1;
};

struct GenericRequest {
    explicit GenericRequest(QString request) : Request(std::move(request)) {}

    QString Request; // the request name
};

struct ListDocumentsRequest : GenericRequest {
    ListDocumentsRequest() : GenericRequest(QStringLiteral("list.open_documents")) {}
};

struct GetDocumentRequest : GenericRequest {
    explicit GetDocumentRequest(QString document)
        : GenericRequest(QStringLiteral("get.document")), Document(std::move(document)) {}

    QString Document;
};

struct GetInteractionsRequest : GenericRequest {
    explicit GetInteractionsRequest(QString document)
        : GenericRequest(QStringLiteral("get.interactions")), Document(std::move(document)) {}

    QString Document;
};

struct GenerateRequest : GenericRequest {
    explicit GenerateRequest(QString document)
        : GenericRequest(QStringLiteral("get.renditions")), Document(std::move(document)) {}

    QString Document;
    // The reply lists its paths in this order, so it must not change between sending and matching.
    // A null entry makes WriteRequest throw.
    std::vector<RenditionPtr> Renditions;
};

namespace v2 {

// WriteRequest is chosen by the static type: passed as a reference to the base, this request is
// written without the member below.
struct GenerateRequest : xd::GenerateRequest {
    using xd::GenerateRequest::GenerateRequest;

    // Unset is sent as null, not as false.
    std::optional<bool> ForceRenditionRootVisible;
};

} // namespace v2

} // namespace brivan::xd
