#include "models/Layers.h"

#include <cmath>

namespace brivan::client::Photoshop {

bool Bounds::Contains(const Shapes::Point &point) const {
    return Left <= point.X && point.X <= Right && Top <= point.Y && point.Y <= Bottom;
}

Shapes::Point Bounds::GetPosition() const {
    // nearbyint rounds in the default mode: to the nearest, ties to the even number.
    return {static_cast<std::int32_t>(std::nearbyint(Left)), static_cast<std::int32_t>(std::nearbyint(Top))};
}

Shapes::Size Bounds::GetSize() const {
    return {static_cast<std::int32_t>(Right - Left), static_cast<std::int32_t>(Bottom - Top)};
}

} // namespace brivan::client::Photoshop
