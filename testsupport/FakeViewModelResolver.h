#pragma once

#include "viewmodels/ViewModelRegistry.h"

#include <QHash>

namespace brivan::test {

// The view-model resolver of page tests: each interface name gives what the test registered for it,
// and the test can count how often the markup asked.
class FakeViewModelResolver : public app::IViewModelResolver {
public:
    // A new view model at every resolution, as most are registered.
    void Add(const QString &interfaceName, app::ViewModelRegistry::Factory factory) {
        m_registry.Add(interfaceName, std::move(factory));
    }
    // The same one at every resolution.
    void AddShared(const QString &interfaceName, std::shared_ptr<QObject> viewModel) {
        Add(interfaceName, [viewModel = std::move(viewModel)] { return viewModel; });
    }

    std::shared_ptr<QObject> Resolve(const QString &interfaceName) override {
        auto viewModel = m_registry.Resolve(interfaceName);
        ++m_resolutions[interfaceName];
        return viewModel;
    }

    int Resolutions(const QString &interfaceName) const { return m_resolutions.value(interfaceName); }

private:
    app::ViewModelRegistry m_registry;
    QHash<QString, int> m_resolutions;
};

} // namespace brivan::test
