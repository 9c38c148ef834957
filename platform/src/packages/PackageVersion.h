#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace brivan::platform {

// The four-part version of an installed package (major.minor.build.revision), each part 0 to 65535.
struct PackageVersion {
    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Build = 0;
    std::uint16_t Revision = 0;

    auto operator<=>(const PackageVersion &) const = default;

    // "A.B.C.D" in decimal.
    QString ToString() const;

    // Exactly four dot-separated decimal parts, each within 0 to 65535; anything else is none.
    static std::optional<PackageVersion> Parse(const QString &text);
};

} // namespace brivan::platform
