/*
 * Gives the container one factory function per service interface. Each function resolves its
 * dependencies through the container passed to it and captures nothing, so no reference from
 * registration time can dangle.
 */
#include "ConnectorModule.h"

#include "ApplicationLocator.h"
#include "DocumentService.h"

#include "appdata/ApplicationData.h"
#include "bridge/IFileOperations.h"
#include "connectors/ConnectorFactory.h"
#include "core/Logging.h"
#include "packages/ManifestPackageCatalog.h"
#include "transport/ITransport.h"
#include "writer/BundleService.h"

namespace brivan::xd {

void ConnectorModule::Register(ServiceContainer &container) {
    container.RegisterPerResolution<IDocumentServices>([](ServiceContainer &c) {
        return std::make_shared<DocumentService>(c.Resolve<IConnectorFactory>(),
                                                 c.Resolve<bundle::IBundleService>(),
                                                 c.Resolve<client::IApiConnector>());
    });
    container.RegisterPerResolution<bundle::IBundleService>([](ServiceContainer &c) {
        return std::make_shared<bundle::BundleService>(c.Resolve<IFileOperations>(), SharedLogger(),
                                                       platform::ApplicationData::Current());
    });
    // The locator gets a catalog of its own, and the package it remembers lasts only as long as
    // that instance; a new resolution therefore searches again.
    container.RegisterPerResolution<IApplicationLocator>([](ServiceContainer &) {
        return std::make_shared<ApplicationLocator>(std::make_shared<platform::ManifestPackageCatalog>());
    });
    // Shared, so document services resolved separately work through the same factory and the
    // transport it was built with.
    container.RegisterShared<IConnectorFactory>(
        [](ServiceContainer &c) { return std::make_shared<ConnectorFactory>(c.Resolve<ITransport>()); });
}

} // namespace brivan::xd
