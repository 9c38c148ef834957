#pragma once

#include "ArtboardRef.h"
#include "ProgressStatus.h"

#include "models/Designs.h"
#include "models/Projects.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace brivan::xd {

// The design documents open in the design application, and the export of their artboards into a
// project of the cloud service.
class IDocumentServices {
public:
    virtual ~IDocumentServices() = default;

    // The identifiers of the open documents.
    virtual QCoro::Task<QStringList> GetDocuments() = 0;
    // The active document, else the first open one; none when nothing is open.
    virtual QCoro::Task<std::optional<QString>> GetCurrentDocument() = 0;
    // The document's artboards in document order.
    virtual QCoro::Task<std::vector<ArtboardRef>> GetArtboards(QString document) = 0;
    // Writes one bundle archive per artboard, then uploads them into the project one after the
    // other; gives the uploaded designs in that order. Progress may be empty. A stop is honoured
    // only before the work starts, before each artboard and before each upload (brivan::
    // OperationCanceledException); a rendering, an archive or an upload already under way is
    // finished first. Every archive is removed once uploaded, and none is left when the export
    // fails or stops.
    virtual QCoro::Task<std::vector<std::shared_ptr<client::DesignInfoBase>>>
    BuildAndUpload(client::ProjectInfo project, QString document, std::vector<ArtboardRef> artboards,
                   ProgressReporter progress, std::stop_token cancellation) = 0;
};

} // namespace brivan::xd
