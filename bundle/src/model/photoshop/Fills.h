/*
 * Defines the solid, gradient and pattern fills of a layer, with the stops and details they are
 * built from. Each concrete fill passes its own FillType to the protected Fill constructor, so a
 * reader of Class can tell which record it holds. Output runs through the non-virtual WriteJson,
 * with WriteMembers as the point that derived fills extend.
 */
#pragma once

#include "common/Color.h"
#include "model/photoshop/Geometry.h"
#include "model/photoshop/Units.h"
#include "json/JsonWriter.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivan::bundle::photoshop {

enum class FillType { GradientLayer = 0, SolidColorLayer = 1, PatternLayer = 2 };
// These numbers index the name table in JsonEnum, so renumbering or reordering them means changing
// that table too.
enum class GradientType { Linear = 0, Diamond = 1, Reflected = 2, Angle = 3, Radial = 4 };

std::string_view JsonEnum(FillType value);
std::string_view JsonEnum(GradientType value);

// Base of the fills. Class tells the record apart and is fixed by its constructor.
struct Fill {
    // Layers own their fill through a pointer to this base, so deletion has to be virtual.
    virtual ~Fill();

    // Being const, it rules out assignment: a fill can be copy-constructed, but an existing one
    // cannot be overwritten by another.
    const FillType Class;
    bool Enabled = true;

    void WriteJson(JsonWriter &writer) const;

protected:
    explicit Fill(FillType type) : Class(type) {}
    Fill(const Fill &) = default;
    virtual void WriteMembers(JsonWriter &writer) const;
};

struct SolidFill : Fill {
    SolidFill() : Fill(FillType::SolidColorLayer) {}
    SolidFill(const SolidFill &) = default;

    common::Color Color;

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

// Shared data of both stop kinds. It has no virtual members, so stops are stored by value in
// separate lists.
struct GradientStop {
    double Location = 0;
    double Midpoint = 50;
};

struct ColorStop : GradientStop {
    common::Color Color;
    QString Type = QStringLiteral("userStop");

    void WriteJson(JsonWriter &writer) const;
};

struct OpacityStop : GradientStop {
    // Starts at 0 percent, so a stop meant to be opaque must set it.
    PercentUnit Opacity;

    void WriteJson(JsonWriter &writer) const;
};

struct GradientFillDetails {
    QString Name;
    QString GradientForm = QStringLiteral("customStops");
    std::int32_t InterfaceIconFrameDimmed = 4096;
    std::vector<ColorStop> Colors;
    std::vector<OpacityStop> Transparency;

    void WriteJson(JsonWriter &writer) const;
};

struct GradientFill : Fill {
    GradientFill() : Fill(FillType::GradientLayer) {}

    bool Dither = false;
    GradientType Type = GradientType::Linear;
    AngleUnit Angle;
    PercentUnit Scale;
    GradientFillDetails Gradient;
    bool Reverse = false;
    bool Align = false;
    // Percentages here, whereas the Phase of a PatternFill holds plain numbers.
    UnitsOffset<PercentUnit> Offset;
    bool Present = false;
    bool ShowInDialog = false;
    QString Mode;
    bool Clipped = false;

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

struct Pattern {
    QString Name;
    QString Id; // declared "ID", written "id" like every name

    void WriteJson(JsonWriter &writer) const;
};

struct PatternFill : Fill {
    PatternFill() : Fill(FillType::PatternLayer) {}

    bool Align = false;
    // The namespace is spelled out as for Pattern below, where the member's name would otherwise
    // hide the type.
    std::optional<photoshop::Offset> Phase;
    std::optional<photoshop::Pattern> Pattern;

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

} // namespace brivan::bundle::photoshop
