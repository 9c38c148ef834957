#pragma once

#include "core/ServiceContainer.h"

namespace brivan::client {

// The service client's registrations. They need IApiConnector, ISocketConnector and ITokenProvider,
// which the composition registers itself. The authorization service is one for the container:
// IAuthorizationService resolves to it, and IAuthProvider to a reference to it that does not keep
// it alive (see WeakAuthProvider), so it can be handed to the clients that it holds. Every other
// service is made anew at each resolution.
class ServicesModule : public IServiceModule {
public:
    void Register(ServiceContainer &container) override;
};

} // namespace brivan::client
