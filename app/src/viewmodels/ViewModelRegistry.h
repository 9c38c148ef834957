#pragma once

#include "core/ServiceContainer.h"
#include "viewmodels/IViewModelResolver.h"

#include <QHash>

#include <functional>

namespace brivan::app {

// The resolver the markup reaches: interface names mapped to how each view model is made. The
// view-model locator fills it from its container, one line per view model:
//
//     viewModels.Add<IArtboardsViewModel>("IArtboardsViewModel", container);
//
// so a view model's lifetime (new at each resolution, or shared) is its container registration's.
class ViewModelRegistry : public IViewModelResolver {
public:
    using Factory = std::function<std::shared_ptr<QObject>()>;

    // A name added again takes the later factory.
    void Add(const QString &interfaceName, Factory factory) {
        m_factories.insert(interfaceName, std::move(factory));
    }

    // Resolves the interface from the container at each resolution; the container outlives the
    // registry.
    template <std::derived_from<QObject> Interface>
    void Add(const QString &interfaceName, ServiceContainer &container) {
        Add(interfaceName,
            [&container]() -> std::shared_ptr<QObject> { return container.Resolve<Interface>(); });
    }

    std::shared_ptr<QObject> Resolve(const QString &interfaceName) override {
        const auto found = m_factories.constFind(interfaceName);
        if (found == m_factories.cend()) {
            throw ViewModelNotRegistered(interfaceName);
        }
        return (*found)();
    }

private:
    QHash<QString, Factory> m_factories;
};

} // namespace brivan::app
