#pragma once

#include "PackageVersion.h"

#include <QString>

namespace brivan::platform {

// What an installed package says about itself: the identity of its manifest.
struct PackageIdentity {
    QString Name;
    QString DisplayName;
    QString FamilyName;
    PackageVersion Version;
    QString Publisher;
    QString InstalledLocation;

    bool operator==(const PackageIdentity &) const = default;
};

} // namespace brivan::platform
