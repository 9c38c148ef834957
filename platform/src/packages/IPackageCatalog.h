#pragma once

#include "PackageIdentity.h"

#include <QList>
#include <QString>

namespace brivan::platform {

// The package manager's view of what the current user has installed.
class IPackageCatalog {
public:
    virtual ~IPackageCatalog() = default;

    // The current user's installed packages of one family; empty when there are none.
    virtual QList<PackageIdentity> FindPackagesForUser(const QString &familyName) const = 0;
};

} // namespace brivan::platform
