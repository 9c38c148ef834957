/*
 * Maps an artboard's node tree onto a tree of layers, top down. MapChildren and MapLayer recurse
 * through the groups, and each layer has its common fields filled by ConvertGenericLayer, which
 * also draws the next number from the shared counter. A group is filled before its children are
 * mapped, because they refer to it as their parent and must be numbered after it. Colours, effects
 * and blend options are left to StyleConversion.
 */
#include "conversion/ArtboardConverter.h"

#include "conversion/ConversionException.h"
#include "conversion/StyleConversion.h"
#include "document/DocumentReader.h"

#include <QDateTime>

namespace brivan::bundle {

namespace {

using photoshop::ArtboardLayer;
using photoshop::Bounds;
using photoshop::GenericLayer;
using photoshop::GlobalLight;
using photoshop::Layer;
using photoshop::LayerSection;
using photoshop::Path;
using photoshop::PathComponent;
using photoshop::Point;
using photoshop::ShapeLayer;
using photoshop::Size;
using photoshop::XywhBounds;

// Stands for the source file's hash, which the bundle's readers do not check: the MD5 of no bytes.
const QString FileHash = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");

XywhBounds Xywh(const xd::Bounds &bounds) {
    return XywhBounds{bounds.X, bounds.Y, bounds.Width, bounds.Height};
}

Size SizeOf(const xd::Bounds &bounds) {
    return Size{bounds.Width, bounds.Height};
}

} // namespace

Document ArtboardConverter::ConvertXdArtboardToBrivanDocument(const xd::Artboard &artboard) {
    // Both members must be set before the tree is mapped: every layer's bounds subtract the
    // origin, and every layer takes its index from the counter.
    m_artboardOrigin = Point{artboard.Bounds.X, artboard.Bounds.Y};
    m_currentLayerIndex = 1;

    Document document;
    document.Layers.push_back(MapArtboard(artboard));
    document.Version = QStringLiteral("1.5.0");
    document.Timestamp = QDateTime::currentSecsSinceEpoch();
    // Counts top layers only. The artboard is the single one, so this is 1 however many layers lie
    // inside it.
    document.Count = static_cast<std::int32_t>(document.Layers.size());
    document.Id = artboard.Id;
    document.File = QStringLiteral("foo.xd");
    document.Bounds = Bounds{0, 0, artboard.Bounds.Height, artboard.Bounds.Width};
    document.Mode = QStringLiteral("RGBColor");
    document.Depth = 8;
    document.Resolution = 72;
    document.Profile = QStringLiteral("sRGB IEC61966-2.1");
    document.GlobalLight = GlobalLight{90, 30};
    document.GeneratorSettings = false;
    document.ArtboardName = artboard.Name;
    document.ArtboardLayerId = artboard.Id;
    document.FileHash = FileHash;
    return document;
}

std::unique_ptr<ArtboardLayer> ArtboardConverter::MapArtboard(const xd::Artboard &artboard) {
    auto layer = std::make_unique<ArtboardLayer>();
    // Comes before MapChildren, so the artboard takes index 1 and its children can refer to a
    // filled parent.
    ConvertGenericLayer(artboard, &artboard.Styles, *layer, nullptr);
    layer->Fill = StyleConversion::MapFill(artboard.Styles.Fill.get());
    layer->LayerEffects = StyleConversion::MapLayerEffects(artboard.Styles);
    // The artboard counts as level 1, so its children start at 2.
    layer->Layers = MapChildren(artboard, *layer, 2);
    return layer;
}

std::vector<std::unique_ptr<Layer>> ArtboardConverter::MapChildren(const xd::Container &container,
                                                                   const GenericLayer &parent, int depth) {
    std::vector<std::unique_ptr<Layer>> layers;
    layers.reserve(container.Children.size());
    for (const auto &child : container.Children) {
        // A null child is left out and uses up no index.
        if (child) {
            layers.push_back(MapLayer(*child, parent, depth));
        }
    }
    return layers;
}

std::unique_ptr<Layer> ArtboardConverter::MapLayer(const xd::Child &child, const GenericLayer &parent,
                                                   int depth) {
    // The tree came from another process: past the reader's own limit the walk stops rather than
    // exhausting the stack.
    if (depth > xd::DocumentReader::MaxNodeDepth) {
        throw ConversionException("The node " + NodeName(child.Id) + " lies more than " +
                                  QString::number(xd::DocumentReader::MaxNodeDepth) + " levels deep");
    }
    const auto *container = dynamic_cast<const xd::Container *>(&child);
    const auto *shape = dynamic_cast<const xd::Shape *>(&child);
    // The type tag and the actual class must agree. A node whose tag says container but whose
    // class is another one falls through to the exception, as does a kind that is neither group
    // nor shape.
    if (child.Type == xd::ChildType::Container && container) {
        return MapLayerSection(*container, parent, depth);
    }
    if (child.Type == xd::ChildType::Shape && shape) {
        return MapShapeLayer(*shape, parent);
    }
    throw ConversionException("Converting the node " + NodeName(child.Id) +
                              " is not implemented: only groups and shapes can lie inside an artboard");
}

std::unique_ptr<Layer> ArtboardConverter::MapLayerSection(const xd::Container &container,
                                                          const GenericLayer &parent, int depth) {
    auto layer = std::make_unique<LayerSection>();
    // Numbers run depth first: if the artboard is 1 and its first child is a group of two shapes,
    // the group gets 2, the shapes 3 and 4, and the group's next sibling 5. Groups pass no styles,
    // so they get no fill opacity.
    ConvertGenericLayer(container, nullptr, *layer, &parent);
    layer->Layers = MapChildren(container, *layer, depth + 1);
    return layer;
}

std::unique_ptr<Layer> ArtboardConverter::MapShapeLayer(const xd::Shape &shape, const GenericLayer &parent) {
    // Text arrives as a shape with its own subtype and is sent off before a ShapeLayer is made.
    // The collectors tell text layers from shape layers, so the kind chosen here decides how they
    // read the node.
    if (shape.SubType == xd::ChildSubType::Text) {
        return MapTextLayer(shape, parent);
    }
    auto layer = std::make_unique<ShapeLayer>();
    layer->Fill = StyleConversion::MapFill(shape.Styles.Fill.get());
    ConvertGenericLayer(shape, &shape.Styles, *layer, &parent);
    layer->LayerEffects = StyleConversion::MapLayerEffects(shape.Styles);
    if (const auto *rectangle = dynamic_cast<const xd::Rectangle *>(&shape);
        rectangle && shape.SubType == xd::ChildSubType::Rect) {
        MapRectangle(*rectangle, *layer);
    }
    return layer;
}

// A rectangle without corner radii leaves the layer's path unset.
void ArtboardConverter::MapRectangle(const xd::Rectangle &rectangle, ShapeLayer &layer) {
    if (!rectangle.CornerRadius) {
        return;
    }
    const xd::CornerRadius &radius = *rectangle.CornerRadius;
    // The path keeps the design document's own coordinates: the artboard origin is not subtracted.
    PathComponent component;
    component.Origin.Type = QStringLiteral("roundedRect");
    // The radii run clockwise from the top right corner: 1 at top left, 2 at top right, 3 at
    // bottom right and 4 at bottom left are stored as 2, 3, 4, 1.
    component.Origin.Radii =
        std::vector<double>{radius.TopRight, radius.BottomRight, radius.BottomLeft, radius.TopLeft};
    component.Origin.Bounds = Xywh(rectangle.Bounds);
    Path path;
    path.PathComponents.emplace().push_back(std::move(component));
    path.Bounds = Xywh(rectangle.Bounds);
    path.DefaultFill = false;
    layer.Path = std::move(path);
}

// Fills the fields that all layers share. Call it exactly once per layer, since each call uses up
// an index. A null parent marks the artboard, and null styles mark a node whose fill is not
// considered.
void ArtboardConverter::ConvertGenericLayer(const xd::Child &node, const xd::Styles *styles, Layer &layer,
                                            const GenericLayer *parent) {
    layer.Id = node.Id;
    layer.Name = node.Name;
    if (parent) {
        layer.Parent.emplace(*parent);
    }
    // Only the opacity decides: the node's own visibility flag is not read.
    layer.Visible = node.Opacity > 0;
    layer.Clipped = false;
    layer.GeneratorSettings = false;
    layer.Index = m_currentLayerIndex++;
    layer.Bounds = ToBounds(node.Bounds);
    layer.BoundsWithFx = ToBounds(node.VisualBounds);
    layer.MarkedForExport = node.MarkedForExport;
    // The size comes from the plain bounds, not the visual ones. AssetsBoundsLoader later scales
    // it to get the size of the exported files.
    layer.Size = SizeOf(node.Bounds);
    StyleConversion::ConvertLayerBlendOptions(node, styles, layer);
}

// Edges are given as top, left, bottom, right. With the artboard at X 100, Y 200, a node at X 130,
// Y 250 that is 40 wide and 10 high becomes 50, 30, 60, 70. The artboard's own top and left come
// out as 0.
Bounds ArtboardConverter::ToBounds(const xd::Bounds &bounds) const {
    return Bounds{bounds.Y - m_artboardOrigin.Y, bounds.X - m_artboardOrigin.X,
                  bounds.Y + bounds.Height - m_artboardOrigin.Y,
                  bounds.X + bounds.Width - m_artboardOrigin.X};
}

} // namespace brivan::bundle
