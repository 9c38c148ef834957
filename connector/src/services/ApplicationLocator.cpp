/*
 * Answers whether a package family is installed, and in which version, from one lookup in the
 * package catalog whose result both public methods share.
 */
#include "ApplicationLocator.h"

#include "protocol/XdExceptions.h"

#include <stdexcept>

namespace brivan::xd {

const QString ApplicationLocator::PackageFamilyName = QStringLiteral("Adobe.CC.XD_adky2gkssdxte");

ApplicationLocator::ApplicationLocator(std::shared_ptr<platform::IPackageCatalog> catalog)
    : m_catalog(std::move(catalog)) {
    if (!m_catalog) {
        throw std::invalid_argument("The application locator needs a package catalog");
    }
}

const std::optional<platform::PackageIdentity> &ApplicationLocator::Package() {
    if (!m_package) {
        const QList<platform::PackageIdentity> found = m_catalog->FindPackagesForUser(PackageFamilyName);
        if (!found.isEmpty()) {
            // Only the first match counts when the catalog lists several packages of the family.
            m_package = found.first();
        }
    }
    return m_package;
}

bool ApplicationLocator::IsInstalled() {
    return Package().has_value();
}

platform::PackageVersion ApplicationLocator::GetVersion() {
    // Binds to the cached member itself, so asking for the version copies no package.
    const auto &package = Package();
    if (!package) {
        throw ApplicationNotFoundException();
    }
    return package->Version;
}

} // namespace brivan::xd
