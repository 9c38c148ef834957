#pragma once

#include <QString>

namespace brivan::xd {

// What the register request tells the companion about this application: taken from the package
// identity and the application's local folder by whoever composes the bridge.
struct CompanionRegistration {
    QString installedLocation;
    QString localFolder;
    QString displayName;
    QString packageName;
};

} // namespace brivan::xd
