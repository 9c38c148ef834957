#pragma once

#include "document/Color.h"
#include "document/Enums.h"
#include "document/Fills.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivan::xd {

struct TextStyles {
    double FontSize = 0;
    std::int32_t CharSpacing = 0;
    QString FontFamily;
    QString PostscriptName;
    QString FontStyle;
    QString Align;
    std::int32_t LineSpacing = 0;
};

struct Shadow {
    bool Enabled = false;
    std::int32_t Blur = 0;
    std::vector<std::int32_t> Offset; // x, y
    xd::Color Color;
};

struct Stroke {
    double Weight = 0;
    xd::Color Color;
    bool Enabled = false;
    PositionType Position = PositionType::Center;
    JoinsType Joins = JoinsType::Miter;
    EndCapsType EndCaps = EndCapsType::None;
    BorderType Type = BorderType::Solid;
    std::int32_t MiterLimit = 0;
};

// Each part is absent (null or std::nullopt) when the document does not give it.
struct Styles {
    FillPtr Fill;
    std::optional<xd::Stroke> Stroke;
    std::optional<xd::Shadow> Shadow;
    std::optional<xd::TextStyles> TextStyles;
};

// The styles of one run of a text: Range holds the run's extent as the design application gives it.
struct StyleRange {
    std::vector<std::int32_t> Range;
    FillPtr Fill;
    std::optional<xd::TextStyles> TextStyles;
};

} // namespace brivan::xd
