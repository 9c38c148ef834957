/*
 * Fills the container with factories for the client's services. Each factory looks up its
 * dependencies when it runs, not at registration, so the connectors and the token provider need
 * only be registered before a service that uses them is resolved.
 */
#include "services/ServicesModule.h"

#include "api/IApiConnector.h"
#include "api/ISocketConnector.h"
#include "api/WeakAuthProvider.h"
#include "services/AuthorizationService.h"
#include "services/BundleService.h"
#include "services/InviteService.h"
#include "services/ProjectService.h"

namespace brivan::client {

void ServicesModule::Register(ServiceContainer &container) {
    container.RegisterPerResolution<IProjectService>(
        [](ServiceContainer &c) { return std::make_shared<ProjectService>(c.Resolve<IApiConnector>()); });
    container.RegisterPerResolution<IInviteService>(
        [](ServiceContainer &c) { return std::make_shared<InviteService>(c.Resolve<IApiConnector>()); });
    container.RegisterShared<IAuthorizationService>([](ServiceContainer &c) {
        return std::make_shared<AuthorizationService>(c.Resolve<IApiConnector>(),
                                                      c.Resolve<ITokenProvider>());
    });
    container.RegisterShared<IAuthProvider>([](ServiceContainer &c) {
        // Going through IAuthorizationService reaches the one shared service, so a sign-in made
        // through that interface is seen by this provider too.
        return WeakAuthProvider(std::static_pointer_cast<IAuthProvider>(c.Resolve<IAuthorizationService>()));
    });
    container.RegisterPerResolution<IBundleService>([](ServiceContainer &c) {
        return std::make_shared<BundleService>(c.Resolve<IApiConnector>(), c.Resolve<ISocketConnector>());
    });
}

} // namespace brivan::client
