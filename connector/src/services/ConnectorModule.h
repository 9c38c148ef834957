#pragma once

#include "core/ServiceContainer.h"

namespace brivan::xd {

// The connector's services: the document service, the bundle writer and the application locator,
// made anew for each resolution, and one connector factory for the container. The transport and
// the file operations they need (one companion bridge for both), the web API and the shared logger
// come from the composition.
class ConnectorModule : public IServiceModule {
public:
    void Register(ServiceContainer &container) override;
};

} // namespace brivan::xd
