/*
 * Writes the fills, their gradient stops and pattern references as JSON objects, and maps the two
 * fill enums to their names. For a fill, WriteJson opens the object, calls the virtual
 * WriteMembers and closes it; overrides call Fill::WriteMembers first, so the class and enabled
 * flag lead. The stop, gradient and pattern records have no such hook and open and close their own
 * objects.
 */
#include "model/photoshop/Fills.h"

#include "model/ColorJson.h"
#include "json/JsonNames.h"

namespace brivan::bundle::photoshop {

std::string_view JsonEnum(FillType value) {
    // The enum's number is the index into this list: SolidColorLayer is 1 and gives the second
    // name. A new enumerator needs a name at its own position and a larger count.
    static const JsonEnumNames<3> Names({"GradientLayer", "SolidColorLayer", "PatternLayer"});
    return Names[value];
}

std::string_view JsonEnum(GradientType value) {
    static const JsonEnumNames<5> Names({"Linear", "Diamond", "Reflected", "Angle", "Radial"});
    return Names[value];
}

Fill::~Fill() = default;

void Fill::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    WriteMembers(writer);
    writer.EndObject();
}

void Fill::WriteMembers(JsonWriter &writer) const {
    writer.Member(names::Class, Class);
    writer.Member(names::Enabled, Enabled);
}

void SolidFill::WriteMembers(JsonWriter &writer) const {
    Fill::WriteMembers(writer);
    writer.Member(names::Color, Color);
}

// GradientStop has no writer, so the inherited location and midpoint are written here and again in
// OpacityStop.
void ColorStop::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Location, Location);
    writer.Member(names::Midpoint, Midpoint);
    writer.Member(names::Color, Color);
    writer.Member(names::Type, Type);
    writer.EndObject();
}

void OpacityStop::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Location, Location);
    writer.Member(names::Midpoint, Midpoint);
    writer.Member(names::Opacity, Opacity);
    writer.EndObject();
}

void GradientFillDetails::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Name, Name);
    writer.Member(names::GradientForm, GradientForm);
    writer.Member(names::InterfaceIconFrameDimmed, InterfaceIconFrameDimmed);
    writer.Member(names::Colors, Colors);
    writer.Member(names::Transparency, Transparency);
    writer.EndObject();
}

void GradientFill::WriteMembers(JsonWriter &writer) const {
    Fill::WriteMembers(writer);
    writer.Member(names::Dither, Dither);
    writer.Member(names::Type, Type);
    writer.Member(names::Angle, Angle);
    writer.Member(names::Scale, Scale);
    writer.Member(names::Gradient, Gradient);
    writer.Member(names::Reverse, Reverse);
    writer.Member(names::Align, Align);
    writer.Member(names::Offset, Offset);
    writer.Member(names::Present, Present);
    writer.Member(names::ShowInDialog, ShowInDialog);
    writer.Member(names::Mode, Mode);
    writer.Member(names::Clipped, Clipped);
}

void Pattern::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Name, Name);
    // Uses a name constant of its own, not the names::Id that layers use.
    writer.Member(names::PatternId, Id);
    writer.EndObject();
}

void PatternFill::WriteMembers(JsonWriter &writer) const {
    Fill::WriteMembers(writer);
    writer.Member(names::Align, Align);
    // Phase and Pattern go through Member, not MemberUnlessAbsent, so an absent one appears as
    // null instead of being dropped.
    writer.Member(names::Phase, Phase);
    writer.Member(names::Pattern, Pattern);
}

} // namespace brivan::bundle::photoshop
