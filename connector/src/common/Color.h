#pragma once

#include <QString>

#include <cstdint>

namespace brivan::common {

// A colour without transparency, as the bundle documents carry it. Each channel holds 0 to 255.
struct Color {
    std::uint16_t Red = 0;
    std::uint16_t Green = 0;
    std::uint16_t Blue = 0;

    // "#RRGGBB" in upper-case hexadecimal, red first.
    QString ToString() const;

    friend bool operator==(const Color &, const Color &) = default;
};

} // namespace brivan::common
