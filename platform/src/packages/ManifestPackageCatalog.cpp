/*
 * Stores each installed package as a JSON manifest in one folder and finds packages by reading
 * that folder again. InstallPackageManifest writes the files and FindPackagesForUser reads them,
 * with no cache in between, so a new installation shows up at the next call.
 */
#include "ManifestPackageCatalog.h"

#include "PackageManifest.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace brivan::platform {

QString PackageCatalogFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/brivan/packages");
}

QString InstallPackageManifest(const PackageIdentity &identity, const QString &folder) {
    // The family name comes from whoever installs; it must not steer the write elsewhere.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    // The first character must be a letter or digit and no slash is allowed, so a name such as
    // "../other" is refused before any path is built from it.
    if (!plainName.match(identity.FamilyName).hasMatch()) {
        throw PackageManifestException("the family name \"" + identity.FamilyName.toStdString() +
                                       "\" is not a plain name");
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        throw PackageManifestException("cannot create the package catalog folder " + folder.toStdString());
    }
    const QString path = QDir(folder).filePath(identity.FamilyName + QStringLiteral(".json"));
    WritePackageManifest(path, identity);
    return path;
}

ManifestPackageCatalog::ManifestPackageCatalog(QString folder)
    : m_folder(std::move(folder)), m_logger(ForContext(SharedLogger(), "PackageCatalog")) {}

QList<PackageIdentity> ManifestPackageCatalog::FindPackagesForUser(const QString &familyName) const {
    QList<PackageIdentity> found;
    const QDir folder(m_folder);
    // A folder that does not exist gives an empty list, and so no packages rather than an error.
    const QStringList files = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        try {
            PackageIdentity identity = ReadPackageManifest(folder.filePath(file));
            // The family name inside the manifest decides, not the file's name, and the comparison
            // is case-sensitive.
            if (identity.FamilyName == familyName) {
                found.append(std::move(identity));
            }
        } catch (const PackageManifestException &e) {
            m_logger->warn("skipping a package manifest: {}", e.what());
        }
    }
    return found;
}

} // namespace brivan::platform
