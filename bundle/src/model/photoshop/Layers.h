#pragma once

#include "model/photoshop/Effects.h"
#include "model/photoshop/Fills.h"
#include "model/photoshop/Geometry.h"
#include "model/photoshop/Paths.h"
#include "model/photoshop/Texts.h"
#include "model/photoshop/Units.h"
#include "json/JsonWriter.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brivan::bundle::photoshop {

enum class LayerType {
    Layer = 0,
    ShapeLayer = 1,
    LayerSection = 2,
    TextLayer = 3,
    AdjustmentLayer = 4,
    BackgroundLayer = 5,
};

std::string_view JsonEnum(LayerType value);

struct GenericLayer;

// The enclosing layer of a layer. Its members read through to that layer when they are read, so a
// document written after the conversion shows every ancestor's final values, up to the top layer.
class LayerParentRef {
public:
    explicit LayerParentRef(const GenericLayer &owner) : m_owner(&owner) {}

    const std::optional<LayerParentRef> &Parent() const;
    const QString &Id() const;
    const QString &Name() const;
    std::int32_t Index() const;

    void WriteJson(JsonWriter &writer) const;

private:
    const GenericLayer *m_owner;
};

// Opacity and blending of a layer.
struct BlendOptions {
    std::optional<PercentUnit> Opacity;     // null when absent
    std::optional<PercentUnit> FillOpacity; // left out when absent
    QString Mode;                           // left out when absent

    void WriteJson(JsonWriter &writer) const;
};

// Base of every layer. Type tells the record apart and is fixed by its constructor.
struct GenericLayer {
    virtual ~GenericLayer();
    GenericLayer(const GenericLayer &) = delete;
    GenericLayer &operator=(const GenericLayer &) = delete;

    QString Id;
    std::int32_t Index = 0; // position in document order, from 1
    const LayerType Type;
    QString Name;
    photoshop::Bounds Bounds; // relative to the artboard
    photoshop::Size Size;
    bool Visible = true;
    bool Clipped = false;
    bool GeneratorSettings = false;
    std::optional<LayerParentRef> Parent; // absent for the top layer
    bool MarkedForExport = false;         // never written

    void WriteJson(JsonWriter &writer) const;

protected:
    explicit GenericLayer(LayerType type) : Type(type) {}
    virtual void WriteMembers(JsonWriter &writer) const;
};

struct Layer : GenericLayer {
    Layer() : Layer(LayerType::Layer) {}

    // These four are left out when absent.
    std::optional<photoshop::Bounds> BoundsWithFx;
    std::unique_ptr<photoshop::Fill> Fill;
    std::optional<EffectsCollection> LayerEffects;
    std::optional<photoshop::BlendOptions> BlendOptions;

    photoshop::BlendOptions &GetOrCreateBlendOptions();

protected:
    explicit Layer(LayerType type) : GenericLayer(type) {}
    void WriteMembers(JsonWriter &writer) const override;
};

// A group of layers.
struct LayerSection : Layer {
    LayerSection() : Layer(LayerType::LayerSection) {}

    std::vector<std::unique_ptr<Layer>> Layers;

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

// The layer of the artboard itself: a section holding the artboard's layers.
struct ArtboardLayer : LayerSection {};

struct ShapeLayer : Layer {
    ShapeLayer() : Layer(LayerType::ShapeLayer) {}

    std::optional<photoshop::Path> Path; // left out when absent

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

struct TextLayer : Layer {
    TextLayer() : Layer(LayerType::TextLayer) {}

    LayerText Text;

protected:
    void WriteMembers(JsonWriter &writer) const override;
};

// The record behind a layer, or null when it is another: told by Type, without a dynamic cast.
const LayerSection *AsLayerSection(const GenericLayer &layer);
const ShapeLayer *AsShapeLayer(const GenericLayer &layer);
const TextLayer *AsTextLayer(const GenericLayer &layer);

} // namespace brivan::bundle::photoshop
