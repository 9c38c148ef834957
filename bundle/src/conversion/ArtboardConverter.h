#pragma once

#include "document/Nodes.h"
#include "model/Document.h"
#include "model/photoshop/Geometry.h"
#include "model/photoshop/Layers.h"

#include <cstdint>
#include <memory>

namespace brivan::bundle {

// Turns one artboard of the design document into its layer document. The artboard's origin and
// the layer counter belong to the conversion under way, so one converter runs one conversion at a
// time; each conversion starts them afresh. Throws ConversionException for a tree it cannot map.
class ArtboardConverter {
public:
    Document ConvertXdArtboardToBrivanDocument(const xd::Artboard &artboard);

private:
    std::unique_ptr<photoshop::ArtboardLayer> MapArtboard(const xd::Artboard &artboard);
    std::unique_ptr<photoshop::Layer> MapLayer(const xd::Child &child, const photoshop::GenericLayer &parent,
                                               int depth);
    std::unique_ptr<photoshop::Layer> MapLayerSection(const xd::Container &container,
                                                      const photoshop::GenericLayer &parent, int depth);
    std::unique_ptr<photoshop::Layer> MapShapeLayer(const xd::Shape &shape,
                                                    const photoshop::GenericLayer &parent);
    static void MapRectangle(const xd::Rectangle &rectangle, photoshop::ShapeLayer &layer);
    std::unique_ptr<photoshop::TextLayer> MapTextLayer(const xd::Shape &node,
                                                       const photoshop::GenericLayer &parent);
    void ConvertGenericLayer(const xd::Child &node, const xd::Styles *styles, photoshop::Layer &layer,
                             const photoshop::GenericLayer *parent);
    std::vector<std::unique_ptr<photoshop::Layer>>
    MapChildren(const xd::Container &container, const photoshop::GenericLayer &parent, int depth);

    // Edges of a design bounds record, relative to the artboard.
    photoshop::Bounds ToBounds(const xd::Bounds &bounds) const;

    photoshop::Point m_artboardOrigin;
    std::int32_t m_currentLayerIndex = 1;
};

} // namespace brivan::bundle
