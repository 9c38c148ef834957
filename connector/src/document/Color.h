#pragma once

#include "common/Color.h"

#include <cstdint>

namespace brivan::xd {

// A colour of the design document: the plain colour plus its alpha, travelling as one packed ARGB
// integer.
struct Color : common::Color {
    std::uint16_t Alpha = 0;

    Color() = default;
    // Alpha from bits 24 to 31, red 16 to 23, green 8 to 15, blue 0 to 7; higher bits are ignored.
    explicit Color(std::int64_t packed);

    std::int64_t Argb() const;
    // Alpha as a whole percentage, ties to the even number.
    double GetAlphaPersentage() const;

    friend bool operator==(const Color &, const Color &) = default;
};

} // namespace brivan::xd
