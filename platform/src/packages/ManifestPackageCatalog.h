#pragma once

#include "IPackageCatalog.h"

#include "core/Logging.h"

namespace brivan::platform {

// The user's package catalog folder: $XDG_DATA_HOME/brivan/packages.
QString PackageCatalogFolder();

// Installs a package for the current user by writing its manifest into the catalog folder
// (created when missing), replacing the family's earlier manifest atomically. The family name
// becomes the file name, so it must be a plain name: letters, digits, '.', '_' and '-'.
// Returns the manifest's path.
QString InstallPackageManifest(const PackageIdentity &identity,
                               const QString &folder = PackageCatalogFolder());

// The catalog as the manifests in one folder, one "*.json" file per installed package.
class ManifestPackageCatalog : public IPackageCatalog {
public:
    explicit ManifestPackageCatalog(QString folder = PackageCatalogFolder());

    // Manifests are read at each call, in file-name order. One that cannot be read is skipped
    // with a warning, so a single damaged file never hides the others.
    QList<PackageIdentity> FindPackagesForUser(const QString &familyName) const override;

private:
    QString m_folder;
    Logger m_logger;
};

} // namespace brivan::platform
