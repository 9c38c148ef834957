#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>

namespace brivan::app {

// Hands out view models by the name of their interface ("IArtboardsViewModel"), the way the markup
// asks for them. Whether each call makes a new one or gives a shared one is its registration's
// business; the view-model locator implements it over the service container.
class IViewModelResolver {
public:
    virtual ~IViewModelResolver() = default;

    // Throws ViewModelNotRegistered for a name it does not know.
    virtual std::shared_ptr<QObject> Resolve(const QString &interfaceName) = 0;
};

class ViewModelNotRegistered : public std::runtime_error {
public:
    explicit ViewModelNotRegistered(const QString &interfaceName)
        : std::runtime_error("No view model is registered as " + interfaceName.toStdString()) {}
};

} // namespace brivan::app
