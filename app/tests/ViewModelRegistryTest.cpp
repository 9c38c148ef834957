/*
 * Checks that a registry hands out view models by interface name while the container's
 * registration decides how long they live. The test registers one interface per resolution and
 * another as shared, adds both to the registry under string names, and compares the pointers that
 * repeated lookups return. Names match by exact case.
 */
#include "viewmodels/ViewModelRegistry.h"
#include "viewmodels/PageViewModel.h"

#include <gtest/gtest.h>

namespace brivan::app {
namespace {

class ISampleViewModel : public IPageViewModel {
    Q_OBJECT
};

class SampleViewModel : public PageViewModel<ISampleViewModel> {
    Q_OBJECT
};

TEST(ViewModelRegistryTest, ResolvesByInterfaceNameWithTheLifetimeOfTheContainerRegistration) {
    ServiceContainer container;
    container.RegisterPerResolution<ISampleViewModel>(
        [](ServiceContainer &) { return std::make_shared<SampleViewModel>(); });
    container.RegisterShared<IPageViewModel>(
        [](ServiceContainer &) { return std::make_shared<SampleViewModel>(); });
    ViewModelRegistry viewModels;
    viewModels.Add<ISampleViewModel>("ISampleViewModel", container);
    viewModels.Add<IPageViewModel>("ISharedViewModel", container);

    const auto first = viewModels.Resolve("ISampleViewModel");
    EXPECT_NE(dynamic_cast<ISampleViewModel *>(first.get()), nullptr);
    // `first` still owns its object here, so a second object cannot sit at the same address and
    // make the pointers equal by accident.
    EXPECT_NE(viewModels.Resolve("ISampleViewModel"), first) << "registered per resolution";
    EXPECT_EQ(viewModels.Resolve("ISharedViewModel"), viewModels.Resolve("ISharedViewModel"));
    try {
        viewModels.Resolve("isampleviewmodel");
        ADD_FAILURE() << "an unknown name resolved";
    } catch (const ViewModelNotRegistered &e) {
        EXPECT_STREQ(e.what(), "No view model is registered as isampleviewmodel");
    }
}

} // namespace
} // namespace brivan::app

#include "ViewModelRegistryTest.moc"
