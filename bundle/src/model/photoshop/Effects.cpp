/*
 * Writes the frames and drop shadows of a layer as JSON and gives the quoted names of their
 * enumerations. BaseEffect::WriteJson supplies the braces, while the derived effects add their
 * members in WriteMembers after calling their base's, so general members precede specific ones.
 * EffectsCollection gathers the effects in one object.
 */
#include "model/photoshop/Effects.h"

#include "model/ColorJson.h"
#include "json/JsonNames.h"

namespace brivan::bundle::photoshop {

std::string_view JsonEnum(FrameStyle value) {
    // The texts are indexed by the enumeration's value, so their order must follow the
    // enumerators. Being static, the table is built once and the returned view stays valid after
    // the call.
    static const JsonEnumNames<3> Names({"OutsetFrame", "CenteredFrame", "InsetFrame"});
    return Names[value];
}

std::string_view JsonEnum(FrameType value) {
    static const JsonEnumNames<3> Names({"Pattern", "GradientFill", "SolidColor"});
    return Names[value];
}

std::string_view JsonEnum(BlendingMode value) {
    // Value 3 gives "linearDodge" with its quotes, and 4 throws std::invalid_argument; a further
    // mode needs both a text here and a larger count.
    static const JsonEnumNames<4> Names({"Multiply", "Overlay", "Screen", "LinearDodge"});
    return Names[value];
}

BaseEffect::~BaseEffect() = default;

void BaseEffect::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    WriteMembers(writer);
    writer.EndObject();
}

void BaseEffect::WriteMembers(JsonWriter &writer) const {
    writer.Member(names::Enabled, Enabled);
    writer.Member(names::Opacity, Opacity);
}

void Frame::WriteMembers(JsonWriter &writer) const {
    BaseEffect::WriteMembers(writer);
    writer.Member(names::Style, Style);
    writer.Member(names::PaintType, PaintType);
    writer.Member(names::Size, Size);
    writer.Member(names::Overprint, Overprint);
    writer.Member(names::Mode, Mode);
}

void SolidColorFrame::WriteMembers(JsonWriter &writer) const {
    Frame::WriteMembers(writer);
    writer.Member(names::Color, Color);
}

void GradientFrame::WriteMembers(JsonWriter &writer) const {
    Frame::WriteMembers(writer);
    writer.Member(names::Type, Type);
    writer.Member(names::Angle, Angle);
    writer.Member(names::Scale, Scale);
    writer.Member(names::Gradient, Gradient);
    writer.Member(names::Align, Align);
    writer.Member(names::Offset, Offset);
}

void DropShadowFx::WriteMembers(JsonWriter &writer) const {
    BaseEffect::WriteMembers(writer);
    writer.Member(names::Color, Color);
    writer.Member(names::UseGlobalAngle, UseGlobalAngle);
    writer.Member(names::Distance, Distance);
    writer.Member(names::Blur, Blur);
    writer.Member(names::LocalLightingAngle, LocalLightingAngle);
}

void EffectsCollection::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    // An absent effect loses its key instead of being written as null; with all four absent the
    // result is {}.
    writer.MemberUnlessAbsent(names::FrameFx, FrameFx);
    writer.MemberUnlessAbsent(names::FrameFxMulti, FrameFxMulti);
    writer.MemberUnlessAbsent(names::DropShadow, DropShadow);
    writer.MemberUnlessAbsent(names::DropShadowMulti, DropShadowMulti);
    writer.EndObject();
}

} // namespace brivan::bundle::photoshop
