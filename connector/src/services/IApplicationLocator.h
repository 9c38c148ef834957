#pragma once

#include "packages/PackageVersion.h"

namespace brivan::xd {

// Whether the design application is installed, and in which version. Which versions will do is
// the caller's to decide.
class IApplicationLocator {
public:
    virtual ~IApplicationLocator() = default;

    virtual bool IsInstalled() = 0;
    // The installed package's version; throws ApplicationNotFoundException without one.
    virtual platform::PackageVersion GetVersion() = 0;
};

} // namespace brivan::xd
