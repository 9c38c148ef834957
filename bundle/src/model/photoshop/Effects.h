/*
 * Models the stroke and drop shadow effects of a layer as records that can be written as JSON.
 * Callers use the public, non-virtual WriteJson, while derived records vary the output by
 * overriding the protected WriteMembers. EffectsCollection gathers a layer's effects: strokes are
 * held by pointer because their concrete type varies, shadows by value.
 */
#pragma once

#include "common/Color.h"
#include "model/photoshop/Fills.h"
#include "model/photoshop/Geometry.h"
#include "model/photoshop/Units.h"
#include "json/JsonWriter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brivan::bundle::photoshop {

enum class FrameStyle { OutsetFrame = 0, CenteredFrame = 1, InsetFrame = 2 };
enum class FrameType { Pattern = 0, GradientFill = 1, SolidColor = 2 };
enum class BlendingMode { Multiply = 0, Overlay = 1, Screen = 2, LinearDodge = 3 };

std::string_view JsonEnum(FrameStyle value);
std::string_view JsonEnum(FrameType value);
std::string_view JsonEnum(BlendingMode value);

struct BaseEffect {
    // Must stay virtual: EffectsCollection destroys gradient and solid strokes through a pointer
    // to Frame.
    virtual ~BaseEffect();

    bool Enabled = true;
    PercentUnit Opacity{100};

    void WriteJson(JsonWriter &writer) const;

protected:
    BaseEffect() = default;
    // Protected, so a bare BaseEffect cannot be copied out of a derived effect.
    BaseEffect(const BaseEffect &) = default;
    virtual void WriteMembers(JsonWriter &writer) const;
};

// A stroke drawn around the layer.
struct Frame : BaseEffect {
    FrameStyle Style = FrameStyle::OutsetFrame;
    FrameType PaintType = FrameType::SolidColor;
    double Size = 0;
    bool Overprint = false;
    BlendingMode Mode = BlendingMode::Multiply;

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

struct SolidColorFrame : Frame {
    common::Color Color;

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

struct GradientFrame : Frame {
    GradientType Type = GradientType::Linear;
    AngleUnit Angle;
    // Starts at 0 percent, unlike Opacity, which starts at 100.
    PercentUnit Scale;
    std::optional<GradientFillDetails> Gradient;
    bool Align = false;
    std::optional<photoshop::Offset> Offset;

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

struct DropShadowFx : BaseEffect {
    DropShadowFx() = default;
    // The shadow lists need this copy; declaring it suppresses the implicit default constructor,
    // hence the explicit one above.
    DropShadowFx(const DropShadowFx &) = default;

    common::Color Color;
    bool UseGlobalAngle = false;
    double Distance = 0;
    std::int32_t Blur = 0;
    AngleUnit LocalLightingAngle;

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

// Every member is left out of the document when absent.
struct EffectsCollection {
    // Null means absent. The pointer also makes the whole collection movable but not copyable.
    std::unique_ptr<Frame> FrameFx;
    std::optional<std::vector<std::unique_ptr<Frame>>> FrameFxMulti;
    std::optional<DropShadowFx> DropShadow;
    std::optional<std::vector<DropShadowFx>> DropShadowMulti;

    void WriteJson(JsonWriter &writer) const;
};

} // namespace brivan::bundle::photoshop
