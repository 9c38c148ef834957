#pragma once

#include "document/Nodes.h"
#include "protocol/Interactions.h"

#include <QString>
#include <QStringList>

namespace brivan::xd {

struct HandshakeResponse {
    bool Success = false;
};

struct ListDocumentsResponse {
    QStringList Documents;
    QString ActiveDocument; // null when no document is active
};

struct GetDocumentResponse {
    xd::Document Document;
};

struct GetInteractionsResponse {
    xd::Interactions Interactions;
};

struct GenerateResponse {
    // "renditions": the file path of each rendition, in the order they were requested.
    QStringList RawRenditions;
};

// The reply to a request the plug-in refused; the codes compare ignoring case.
struct ErrorResponse {
    QString Error;

    bool IsNoHandshake() const;
    bool IsDocumentNotFound() const;
    bool IsIOFailed() const;
    bool IsBadRequest() const;
    bool IsApiTooNew() const;
};

} // namespace brivan::xd
