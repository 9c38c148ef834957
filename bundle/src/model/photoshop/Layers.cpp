/*
 * Writes the layer tree as nested JSON and offers checked casts from the base layer to its
 * concrete records. WriteJson frames the object and the virtual WriteMembers fills it, each
 * override calling its direct base first, so common members precede special ones. Sections recurse
 * down into their children, while parent references recurse up through the ancestors.
 */
#include "model/photoshop/Layers.h"

#include "json/JsonNames.h"

namespace brivan::bundle::photoshop {

std::string_view JsonEnum(LayerType value) {
    static const JsonEnumNames<6> Names(
        {"Layer", "ShapeLayer", "LayerSection", "TextLayer", "AdjustmentLayer", "BackgroundLayer"});
    return Names[value];
}

// Reads the owner at the time of the call, so the enclosing layer must outlive this reference.
// Layers cannot be copied or moved, which keeps the pointer steady.
const std::optional<LayerParentRef> &LayerParentRef::Parent() const {
    return m_owner->Parent;
}

const QString &LayerParentRef::Id() const {
    return m_owner->Id;
}

const QString &LayerParentRef::Name() const {
    return m_owner->Name;
}

std::int32_t LayerParentRef::Index() const {
    return m_owner->Index;
}

void LayerParentRef::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    // Recurses until a layer without a parent, which gives null. For a layer in a group in the
    // artboard, the group's object nests the artboard's, whose parent is null.
    writer.Member(names::Parent, Parent());
    writer.Member(names::Id, Id());
    writer.Member(names::Name, Name());
    writer.Member(names::Index, Index());
    writer.EndObject();
}

void BlendOptions::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Opacity, Opacity);
    writer.MemberUnlessAbsent(names::FillOpacity, FillOpacity);
    writer.MemberUnlessAbsent(names::Mode, Mode);
    writer.EndObject();
}

GenericLayer::~GenericLayer() = default;

void GenericLayer::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    WriteMembers(writer);
    writer.EndObject();
}

void GenericLayer::WriteMembers(JsonWriter &writer) const {
    writer.Member(names::Id, Id);
    writer.Member(names::Index, Index);
    writer.Member(names::Type, Type);
    writer.Member(names::Name, Name);
    writer.Member(names::Bounds, Bounds);
    writer.Member(names::Size, Size);
    writer.Member(names::Visible, Visible);
    writer.Member(names::Clipped, Clipped);
    writer.Member(names::GeneratorSettings, GeneratorSettings);
    writer.Member(names::Parent, Parent);
}

// Lets callers set one option without checking for the record first. A record created here and
// left unfilled is still written, with a null opacity.
BlendOptions &Layer::GetOrCreateBlendOptions() {
    if (!BlendOptions) {
        BlendOptions.emplace();
    }
    return *BlendOptions;
}

void Layer::WriteMembers(JsonWriter &writer) const {
    GenericLayer::WriteMembers(writer);
    writer.MemberUnlessAbsent(names::BoundsWithFx, BoundsWithFx);
    writer.MemberUnlessAbsent(names::Fill, Fill);
    writer.MemberUnlessAbsent(names::LayerEffects, LayerEffects);
    writer.MemberUnlessAbsent(names::BlendOptions, BlendOptions);
}

void LayerSection::WriteMembers(JsonWriter &writer) const {
    Layer::WriteMembers(writer);
    // Children write their parent as a short reference without its layers, so this recursion does
    // not loop.
    writer.Member(names::Layers, Layers);
}

void ShapeLayer::WriteMembers(JsonWriter &writer) const {
    Layer::WriteMembers(writer);
    writer.MemberUnlessAbsent(names::Path, Path);
}

void TextLayer::WriteMembers(JsonWriter &writer) const {
    Layer::WriteMembers(writer);
    writer.Member(names::Text, Text);
}

const LayerSection *AsLayerSection(const GenericLayer &layer) {
    // The static cast relies on Type being const and set by the constructor. An ArtboardLayer
    // carries the LayerSection type too, so it is also returned here.
    return layer.Type == LayerType::LayerSection ? static_cast<const LayerSection *>(&layer) : nullptr;
}

const ShapeLayer *AsShapeLayer(const GenericLayer &layer) {
    return layer.Type == LayerType::ShapeLayer ? static_cast<const ShapeLayer *>(&layer) : nullptr;
}

const TextLayer *AsTextLayer(const GenericLayer &layer) {
    return layer.Type == LayerType::TextLayer ? static_cast<const TextLayer *>(&layer) : nullptr;
}

} // namespace brivan::bundle::photoshop
