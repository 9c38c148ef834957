#pragma once

namespace brivan::xd {

struct Bounds {
    double X = 0;
    double Y = 0;
    double Width = 0;  // "w"
    double Height = 0; // "h"
};

struct CornerRadius {
    double TopLeft = 0;     // "tl"
    double TopRight = 0;    // "tr"
    double BottomLeft = 0;  // "bl"
    double BottomRight = 0; // "br"
};

} // namespace brivan::xd
