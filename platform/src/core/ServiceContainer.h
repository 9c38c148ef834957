/*
 * Maps interface types to factories and builds services on request. Every registration ends in
 * Add, which wraps the typed factory in one that returns a void pointer, so that a single map can
 * hold them all. Resolve looks the entry up, calls the factory when no shared instance is kept,
 * and casts the result back to the interface.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace brivan {

class ServiceContainer;

// A registration module adds one subsystem's services to the container.
class IServiceModule {
public:
    virtual ~IServiceModule() = default;
    virtual void Register(ServiceContainer &container) = 0;
};

class ServiceNotRegistered : public std::runtime_error {
public:
    explicit ServiceNotRegistered(const std::string &typeName)
        : std::runtime_error("No service is registered for " + typeName) {}
};

// Registrations keyed by interface type: shared ones are built once on first resolution,
// per-resolution ones anew each time.
class ServiceContainer {
public:
    template <typename Interface>
    using Factory = std::function<std::shared_ptr<Interface>(ServiceContainer &)>;

    template <typename Interface> void RegisterShared(Factory<Interface> factory) {
        Add<Interface>(std::move(factory), true);
    }

    template <typename Interface> void RegisterPerResolution(Factory<Interface> factory) {
        Add<Interface>(std::move(factory), false);
    }

    template <typename Interface> void RegisterInstance(std::shared_ptr<Interface> instance) {
        // The instance counts as shared, so after the first resolution the entry holds it
        // directly.
        Add<Interface>([instance](ServiceContainer &) { return instance; }, true);
    }

    void RegisterModule(IServiceModule &module) { module.Register(*this); }

    template <typename Interface> bool IsRegistered() const {
        return m_entries.contains(std::type_index(typeid(Interface)));
    }

    template <typename Interface> std::shared_ptr<Interface> Resolve() {
        auto found = m_entries.find(std::type_index(typeid(Interface)));
        if (found == m_entries.end()) {
            throw ServiceNotRegistered(TypeName(typeid(Interface)));
        }
        // The reference stays valid while the factory registers or resolves other services,
        // because inserting into a std::map does not move its entries.
        Entry &entry = found->second;
        if (entry.shared && entry.instance) {
            // The cast is sound because the map key is the very interface type whose pointer Add's
            // wrapper turned into a void pointer.
            return std::static_pointer_cast<Interface>(entry.instance);
        }
        // The instance is stored only after the factory returns. If the factory throws, the entry
        // stays empty and the next resolution tries again; shared services must therefore not
        // resolve each other in a circle.
        std::shared_ptr<void> made = entry.factory(*this);
        if (entry.shared) {
            entry.instance = made;
        }
        return std::static_pointer_cast<Interface>(made);
    }

private:
    struct Entry {
        std::function<std::shared_ptr<void>(ServiceContainer &)> factory;
        bool shared = false;
        std::shared_ptr<void> instance;
    };

    template <typename Interface> void Add(Factory<Interface> factory, bool shared) {
        // Registering an interface again replaces the whole entry, including a shared instance
        // already built; holders of the old one keep it.
        m_entries[std::type_index(typeid(Interface))] =
            Entry{[factory = std::move(factory)](ServiceContainer &c) -> std::shared_ptr<void> {
                      return factory(c);
                  },
                  shared, nullptr};
    }

    static std::string TypeName(const std::type_info &type);

    std::map<std::type_index, Entry> m_entries;
};

} // namespace brivan
