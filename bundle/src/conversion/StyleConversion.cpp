/*
 * Translates the fills, strokes, shadows and opacities of design nodes into their layer
 * counterparts. A colour is split on the way: Rgb keeps the three channels, and the alpha travels
 * separately as a percentage on the gradient stop, stroke, shadow or blend options. For a solid
 * fill this takes two calls, MapFill for the colour and ConvertLayerBlendOptions for its alpha, so
 * a layer needs both. The functions keep no state between calls.
 */
#include "conversion/StyleConversion.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace brivan::bundle::StyleConversion {

namespace {

using namespace photoshop;

constexpr double Degrees = 180 / std::numbers::pi;

common::Color Rgb(const xd::Color &color) {
    return common::Color{color.Red, color.Green, color.Blue};
}

std::unique_ptr<GradientFill> MapGradient(const xd::LinearGradient &design) {
    auto fill = std::make_unique<GradientFill>();
    fill->Enabled = design.Enabled;
    fill->Type = design.Type == xd::FillType::RadialGradient ? GradientType::Radial : GradientType::Linear;
    // Y grows downwards in the design, so its difference is negated to measure the angle
    // counter-clockwise. A gradient from 0, 0 to 1, 1 runs down to the right and gets -45 degrees.
    fill->Angle = AngleUnit(std::atan2(-(design.Y2 - design.Y1), design.X2 - design.X1) * Degrees);
    fill->Scale = PercentUnit(100);
    fill->Offset = {PercentUnit(0), PercentUnit(0)};
    fill->Mode = QStringLiteral("normal");
    fill->Present = true;
    fill->ShowInDialog = true;
    fill->Clipped = true;
    GradientFillDetails &details = fill->Gradient;
    details.Name = QStringLiteral("");
    details.Colors.reserve(design.ColorStops.size());
    details.Transparency.reserve(design.ColorStops.size());
    for (const auto &stop : design.ColorStops) {
        // Each design stop yields a colour stop and an opacity stop at the same rounded location,
        // which keeps the two lists in step.
        const double location = std::nearbyint(stop.Position * details.InterfaceIconFrameDimmed);
        ColorStop color;
        color.Color = Rgb(stop.Color);
        color.Location = location;
        color.Midpoint = 10;
        details.Colors.push_back(std::move(color));
        OpacityStop opacity;
        opacity.Opacity = PercentOfAlpha(stop.Color);
        opacity.Location = location;
        opacity.Midpoint = 50;
        details.Transparency.push_back(std::move(opacity));
    }
    return fill;
}

std::unique_ptr<Frame> MapStroke(const xd::Stroke &stroke) {
    auto frame = std::make_unique<SolidColorFrame>();
    frame->Enabled = stroke.Enabled;
    frame->Color = Rgb(stroke.Color);
    frame->Opacity = PercentOfAlpha(stroke.Color);
    frame->Size = stroke.Weight;
    frame->PaintType = FrameType::SolidColor;
    // Any position other than centre or inside counts as outside.
    frame->Style = stroke.Position == xd::PositionType::Center   ? FrameStyle::CenteredFrame
                   : stroke.Position == xd::PositionType::Inside ? FrameStyle::InsetFrame
                                                                 : FrameStyle::OutsetFrame;
    frame->Overprint = false;
    frame->Mode = BlendingMode::Multiply;
    return frame;
}

// Squares and their sum in 64 bits without sign: 32-bit sums overflow for far offsets.
std::uint64_t Square(std::int32_t value) {
    // Widening comes before abs, because the lowest 32-bit value has no positive counterpart in 32
    // bits. Its square is 2^62, and two of those add up to 2^63, which fits only without sign.
    const auto magnitude = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(value)));
    return magnitude * magnitude;
}

DropShadowFx MapShadow(const xd::Shadow &shadow) {
    DropShadowFx fx;
    fx.Enabled = shadow.Enabled;
    fx.Color = Rgb(shadow.Color);
    fx.Opacity = PercentOfAlpha(shadow.Color);
    fx.Blur = shadow.Blur;
    fx.UseGlobalAngle = false;
    // With fewer than two offsets the distance and angle keep their defaults.
    if (shadow.Offset.size() >= 2) {
        const std::int32_t dx = shadow.Offset[0];
        const std::int32_t dy = shadow.Offset[1];
        fx.Distance = std::sqrt(static_cast<double>(Square(dx) + Square(dy)));
        // The angle points to the light, opposite the shadow. An offset of 3, 4 gives distance 5
        // and about 126.87 degrees; one straight down gives 90, light from above.
        fx.LocalLightingAngle = AngleUnit(180 - std::atan2(dy, dx) * Degrees);
    }
    return fx;
}

} // namespace

PercentUnit PercentOfAlpha(const xd::Color &color) {
    return PercentUnit(color.GetAlphaPersentage());
}

double OpacityPercent(float opacity) {
    const float percent = opacity * 100.0f;
    // Under the default rounding mode ties go to the even number: 0.125 gives 12.5 and so 12.
    return std::nearbyint(percent);
}

// A disabled fill or one of another class gives null, the same as no fill. Radial gradients also
// take the LinearGradient branch, and MapGradient tells them apart by type.
std::unique_ptr<Fill> MapFill(const xd::Fill *fill) {
    if (!fill || !fill->Enabled) {
        return nullptr;
    }
    if (const auto *solid = dynamic_cast<const xd::SolidFill *>(fill)) {
        auto result = std::make_unique<SolidFill>();
        result->Color = Rgb(solid->Color);
        return result;
    }
    if (const auto *gradient = dynamic_cast<const xd::LinearGradient *>(fill)) {
        return MapGradient(*gradient);
    }
    return nullptr;
}

// Unlike fills, a disabled stroke or shadow is still mapped and carries its Enabled flag along.
std::optional<EffectsCollection> MapLayerEffects(const xd::Styles &styles) {
    if (!styles.Stroke && !styles.Shadow) {
        return std::nullopt;
    }
    EffectsCollection effects;
    if (styles.Stroke) {
        effects.FrameFx = MapStroke(*styles.Stroke);
    }
    if (styles.Shadow) {
        effects.DropShadow = MapShadow(*styles.Shadow);
    }
    return effects;
}

void ConvertLayerBlendOptions(const xd::Child &node, const xd::Styles *styles, Layer &layer) {
    // At zero opacity no value is written here; ConvertGenericLayer marks such a layer as not
    // visible instead.
    if (node.Opacity > 0) {
        layer.GetOrCreateBlendOptions().Opacity = PercentUnit(OpacityPercent(node.Opacity));
    }
    if (node.Type == xd::ChildType::Container || node.Type == xd::ChildType::Artboard) {
        layer.GetOrCreateBlendOptions().Mode = QStringLiteral("passThrough");
    }
    // Only an enabled solid fill sets the fill opacity; a gradient carries its alpha in its own
    // stops.
    const auto *solid = styles ? dynamic_cast<const xd::SolidFill *>(styles->Fill.get()) : nullptr;
    if (solid && solid->Enabled) {
        layer.GetOrCreateBlendOptions().FillOpacity = PercentOfAlpha(solid->Color);
    }
}

} // namespace brivan::bundle::StyleConversion
