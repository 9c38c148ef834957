#pragma once

#include "IDocumentServices.h"

#include "api/IApiConnector.h"
#include "connectors/IConnectorFactory.h"
#include "writer/IBundleService.h"

#include <memory>

namespace brivan::xd {

// Lists the open documents and their artboards, and drives an export: the document and its
// prototype links are asked for once; then each artboard's renditions are planned for the
// project's platform and baseline, rendered by the design application and packed into a bundle
// archive; only when every archive is written are they uploaded, one after the other.
class DocumentService : public IDocumentServices {
public:
    DocumentService(std::shared_ptr<IConnectorFactory> connectorFactory,
                    std::shared_ptr<bundle::IBundleService> bundleService,
                    std::shared_ptr<client::IApiConnector> apiConnector);

    QCoro::Task<QStringList> GetDocuments() override;
    QCoro::Task<std::optional<QString>> GetCurrentDocument() override;
    QCoro::Task<std::vector<ArtboardRef>> GetArtboards(QString document) override;
    // A project whose platform or baseline names none of the known ones fails at once, before the
    // design application is asked for anything.
    QCoro::Task<std::vector<std::shared_ptr<client::DesignInfoBase>>>
    BuildAndUpload(client::ProjectInfo project, QString document, std::vector<ArtboardRef> artboards,
                   ProgressReporter progress, std::stop_token cancellation) override;

private:
    std::shared_ptr<IConnectorFactory> m_connectorFactory;
    std::shared_ptr<bundle::IBundleService> m_bundleService;
    std::shared_ptr<client::IApiConnector> m_apiConnector;
};

} // namespace brivan::xd
