/*
 * Converts between one packed ARGB integer and separate channels, and gives alpha as a percentage.
 */
#include "document/Color.h"

#include <cmath>

namespace brivan::xd {

namespace {
// Shifting as unsigned makes negative input work: -16777216 gives alpha 255 and zero for the rest.
std::uint16_t Channel(std::int64_t packed, int shift) {
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(packed) >> shift) & 0xFFu);
}
} // namespace

Color::Color(std::int64_t packed) : Alpha(Channel(packed, 24)) {
    Red = Channel(packed, 16);
    Green = Channel(packed, 8);
    Blue = Channel(packed, 0);
}

// Computed in 64 bits, so the result is not negative for a high alpha: opaque black gives
// 4278190080.
std::int64_t Color::Argb() const {
    return static_cast<std::int64_t>(Alpha) * (1 << 24) + static_cast<std::int64_t>(Red) * (1 << 16) +
           static_cast<std::int64_t>(Green) * (1 << 8) + Blue;
}

double Color::GetAlphaPersentage() const {
    // std::nearbyint rounds half to even under the default rounding mode.
    return std::nearbyint(Alpha * 100.0 / 255.0);
}

} // namespace brivan::xd
