#pragma once

#include <QString>

#include <stdexcept>

namespace brivan::bundle {

// A bundle that could not be written: a plan entry naming a path outside the work folder, a file
// or folder that could not be made, an archive that could not be packed. Nothing of that bundle is
// left behind.
class BundleWriteException : public std::runtime_error {
public:
    explicit BundleWriteException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace brivan::bundle
