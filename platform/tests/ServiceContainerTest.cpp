/*
 * Checks how ServiceContainer turns registrations into objects: shared ones, ones built per
 * resolution, ready instances and those that a module adds. The factories count their calls and
 * use the count as the object's id, which shows how often and when something was built.
 */
#include "core/ServiceContainer.h"

#include <gtest/gtest.h>

namespace brivan {
namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Id() const = 0;
};

struct Greeter : IGreeter {
    explicit Greeter(int id) : m_id(id) {}
    int Id() const override { return m_id; }
    int m_id;
};

struct IUnregistered {
    virtual ~IUnregistered() = default;
};

TEST(ServiceContainer, SharedRegistrationIsBuiltOnceOnFirstResolution) {
    ServiceContainer container;
    int built = 0;
    container.RegisterShared<IGreeter>(
        [&](ServiceContainer &) { return std::make_shared<Greeter>(++built); });
    // Registering alone must not run the factory.
    EXPECT_EQ(built, 0);
    auto first = container.Resolve<IGreeter>();
    auto second = container.Resolve<IGreeter>();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(built, 1);
}

TEST(ServiceContainer, PerResolutionRegistrationIsBuiltEachTime) {
    ServiceContainer container;
    int built = 0;
    container.RegisterPerResolution<IGreeter>(
        [&](ServiceContainer &) { return std::make_shared<Greeter>(++built); });
    // The order in which the two calls run is not fixed, but the ids are 1 and 2 either way.
    EXPECT_NE(container.Resolve<IGreeter>()->Id(), container.Resolve<IGreeter>()->Id());
    EXPECT_EQ(built, 2);
}

TEST(ServiceContainer, MissingRegistrationNamesTheType) {
    ServiceContainer container;
    try {
        container.Resolve<IUnregistered>();
        FAIL() << "resolution of an unregistered type succeeded";
    } catch (const ServiceNotRegistered &e) {
        // Only part of the text is looked for, so the name may appear with its namespace or in
        // another longer form.
        EXPECT_NE(std::string(e.what()).find("IUnregistered"), std::string::npos) << e.what();
    }
}

TEST(ServiceContainer, ModulesAddTheirRegistrations) {
    struct Module : IServiceModule {
        void Register(ServiceContainer &c) override {
            // The instance already exists, so resolving gives back the very id 7 set here.
            c.RegisterInstance<IGreeter>(std::make_shared<Greeter>(7));
        }
    } module;
    ServiceContainer container;
    container.RegisterModule(module);
    EXPECT_TRUE(container.IsRegistered<IGreeter>());
    EXPECT_EQ(container.Resolve<IGreeter>()->Id(), 7);
}

} // namespace
} // namespace brivan
