/*
 * Resolves services from a container set up by ConnectorModule and checks which are made anew,
 * which is shared, and how a missing dependency is reported. The module relies on the transport,
 * file operations and API connector that the test registers beforehand.
 */
#include "support/FakeApiConnector.h"
#include "support/FakeTransport.h"

#include "bridge/IFileOperations.h"
#include "connectors/IConnectorFactory.h"
#include "services/ConnectorModule.h"
#include "services/IApplicationLocator.h"
#include "services/IDocumentServices.h"
#include "writer/IBundleService.h"

#include <gtest/gtest.h>

namespace brivan::xd {
namespace {

// Satisfies the dependency without touching a disk; the tests only resolve services and run no
// file operation.
class NoFiles : public IFileOperations {
public:
    QCoro::Task<> CopyAll(QStringList, QString) override { co_return; }
    QCoro::Task<> MoveAll(QStringList, QString) override { co_return; }
    QCoro::Task<> Move(QString, QString) override { co_return; }
};

TEST(ConnectorModuleTest, ServicesAreMadeAnewEachTimeAndTheFactoryOnce) {
    ServiceContainer container;
    container.RegisterInstance<ITransport>(std::make_shared<test::FakeTransport>());
    container.RegisterInstance<IFileOperations>(std::make_shared<NoFiles>());
    container.RegisterInstance<client::IApiConnector>(std::make_shared<test::FakeApiConnector>());
    ConnectorModule module;
    container.RegisterModule(module);

    // Both results stay alive until the comparison ends, so the second object cannot reuse the
    // address of the first.
    EXPECT_NE(container.Resolve<IDocumentServices>(), container.Resolve<IDocumentServices>());
    EXPECT_NE(container.Resolve<bundle::IBundleService>(), container.Resolve<bundle::IBundleService>());
    EXPECT_NE(container.Resolve<IApplicationLocator>(), container.Resolve<IApplicationLocator>());
    EXPECT_EQ(container.Resolve<IConnectorFactory>(), container.Resolve<IConnectorFactory>());
}

TEST(ConnectorModuleTest, AServiceTheCompositionDidNotRegisterIsNamed) {
    ServiceContainer container;
    container.RegisterInstance<IFileOperations>(std::make_shared<NoFiles>());
    container.RegisterInstance<client::IApiConnector>(std::make_shared<test::FakeApiConnector>());
    ConnectorModule module;
    // Registering succeeds without a transport: the gap shows only when a service that needs it is
    // resolved.
    container.RegisterModule(module);
    try {
        container.Resolve<IDocumentServices>();
        FAIL() << "resolved without a transport";
    } catch (const ServiceNotRegistered &error) {
        EXPECT_NE(std::string(error.what()).find("brivan::xd::ITransport"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace brivan::xd
