/*
 * Checks what ServicesModule puts into the container: how long each service lives and which ones
 * share state. The API connector, socket connector and token store are registered by the test as
 * ready instances, and the module's services are then resolved on top of them.
 */
#include "support/FakeTokenProvider.h"
#include "support/MockApiConnector.h"

#include "TestWait.h"
#include "api/SocketConnector.h"
#include "services/AuthorizationService.h"
#include "services/BundleService.h"
#include "services/IInviteService.h"
#include "services/IProjectService.h"
#include "services/ServicesModule.h"

#include <gtest/gtest.h>

namespace brivan::client::test {
namespace {

using ::testing::NiceMock;

TEST(ServicesModuleTest, RegistersOneAuthorizationServiceAndFreshServicesAtEachResolution) {
    ServiceContainer container;
    const auto api = std::make_shared<NiceMock<MockApiConnector>>();
    const auto store = std::make_shared<FakeTokenProvider>();
    container.RegisterInstance<IApiConnector>(api);
    container.RegisterInstance<ISocketConnector>(
        std::make_shared<SocketConnector>("https://live.brivan.example"));
    container.RegisterInstance<ITokenProvider>(store);
    ServicesModule module;
    container.RegisterModule(module);

    // Both resolved pointers are alive while they are compared, so a reused address can't make two
    // separate services look like one.
    EXPECT_NE(container.Resolve<IProjectService>(), container.Resolve<IProjectService>());
    EXPECT_NE(container.Resolve<IInviteService>(), container.Resolve<IInviteService>());
    EXPECT_NE(container.Resolve<IBundleService>(), container.Resolve<IBundleService>());
    EXPECT_NE(dynamic_cast<BundleService *>(container.Resolve<IBundleService>().get()), nullptr);

    // A second instance here would mean a second sign-in state, so both resolutions must give the
    // same object.
    const auto service = container.Resolve<IAuthorizationService>();
    EXPECT_EQ(service, container.Resolve<IAuthorizationService>());
    ASSERT_NE(dynamic_cast<AuthorizationService *>(service.get()), nullptr);

    // The token source stands for that one service: it answers from the registered token store.
    const auto provider = container.Resolve<IAuthProvider>();
    EXPECT_EQ(provider, container.Resolve<IAuthProvider>());
    EXPECT_FALSE(provider->IsAuthorized());
    // The token is put into the store after the provider was resolved, so the changed answer shows
    // that the provider asks the store at each call and keeps no copy from its creation.
    store->Token = MakeToken("access-1");
    EXPECT_TRUE(provider->IsAuthorized());
    EXPECT_EQ(brivan::test::WaitFor(provider->GetToken()).AccessToken, "access-1");
}

} // namespace
} // namespace brivan::client::test
