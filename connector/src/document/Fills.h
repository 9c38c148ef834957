#pragma once

#include "document/Color.h"
#include "document/Enums.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace brivan::xd {

// Base of the fill records; the fill reader picks the concrete record from "type".
struct Fill {
    virtual ~Fill() = 0;

    FillType Type = FillType::Solid;
    bool Enabled = false;
};

using FillPtr = std::shared_ptr<Fill>;

struct SolidFill : Fill {
    xd::Color Color;
};

struct ColorStop {
    xd::Color Color;
    double Position = 0; // 0 to 1
};

// Linear and radial gradients alike; Type tells them apart.
struct LinearGradient : Fill {
    std::vector<ColorStop> ColorStops;
    double X1 = 0;
    double X2 = 0;
    double Y1 = 0;
    double Y2 = 0;
};

struct Image : Fill {
    QString ScaleBehavior;
    std::int32_t OriginalWidth = 0;
    std::int32_t OriginalHeight = 0;
};

} // namespace brivan::xd
