#pragma once

#include "IApplicationLocator.h"

#include "packages/IPackageCatalog.h"

#include <memory>
#include <optional>

namespace brivan::xd {

// Finds the design application's package among the current user's packages. A package once found
// is kept for the locator's life; a search that found nothing is made again at the next call.
class ApplicationLocator : public IApplicationLocator {
public:
    // The family of the design application's packages.
    static const QString PackageFamilyName;

    explicit ApplicationLocator(std::shared_ptr<platform::IPackageCatalog> catalog);

    bool IsInstalled() override;
    platform::PackageVersion GetVersion() override;

private:
    const std::optional<platform::PackageIdentity> &Package();

    std::shared_ptr<platform::IPackageCatalog> m_catalog;
    std::optional<platform::PackageIdentity> m_package;
};

} // namespace brivan::xd
