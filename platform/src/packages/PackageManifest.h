#pragma once

#include "PackageIdentity.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace brivan::platform {

// A manifest that cannot be read or written; the message names the file and what is wrong.
class PackageManifestException : public std::runtime_error {
public:
    explicit PackageManifestException(const std::string &message) : std::runtime_error(message) {}
};

// The file name of the manifest installed beside the executable.
inline constexpr auto CurrentPackageManifestName = "brivan.package.json";

// Reads one manifest file: a JSON object with the text members "name", "displayName",
// "familyName", "version" ("A.B.C.D"), "publisher" and "installedLocation".
PackageIdentity ReadPackageManifest(const QString &path);

// Writes one manifest file atomically: readers see the old file or the new one, never a part.
void WritePackageManifest(const QString &path, const PackageIdentity &identity);

// The manifest in the given folder under the current package's file name.
PackageIdentity PackageInstalledIn(const QString &folder);

// The package this program belongs to: the manifest installed beside the executable.
PackageIdentity CurrentPackage();

} // namespace brivan::platform
