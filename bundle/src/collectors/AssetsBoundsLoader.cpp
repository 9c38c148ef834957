/*
 * Joins the rendition plan to the layer tree by node identifier. Collect first groups the plan's
 * asset entries by node, then walks the first layer of the document and turns each marked layer
 * that has entries into one asset, in walk order. The groups hold pointers into the plan, which
 * must stay unchanged until the walk ends.
 */
#include "collectors/AssetsBoundsLoader.h"

#include "collectors/LayerWalk.h"

#include <QHash>

#include <algorithm>

namespace brivan::bundle {

namespace {

using photoshop::Bounds;
using photoshop::GenericLayer;
using photoshop::LayerParentRef;
using photoshop::Size;
using xd::GetRenditionsLogic::Data;

// A rendition that is not a PNG counts as scale 1 and keeps the layer's bounds. For a PNG at scale
// 2 of a layer 100 wide and 50 high, dw is -50 and dh is -25, so each side moves outwards by that
// much and the file measures 200 by 100.
FileDefinition MapFile(const Data &entry, const GenericLayer &layer) {
    const auto *png = dynamic_cast<const xd::PngRendition *>(entry.Rendition.get());
    const double scale = png ? png->Scale : 1;
    const double width = layer.Size.Width;
    const double height = layer.Size.Height;
    // The file's bounds keep the layer's centre and measure scale times its size.
    const double dw = (width - scale * width) / 2;
    const double dh = (height - scale * height) / 2;
    FileDefinition file;
    file.FileName = entry.RequiredFileName;
    file.Directory = "/" + entry.RequiredSubfolder;
    file.NameFormat = entry.NameFormat;
    file.Type = QString::fromStdString(xd::RenditionTypeToText(entry.Rendition->Type));
    file.Scale = scale;
    file.Platform = entry.Platform;
    file.Size = Size{scale * width, scale * height};
    file.Bounds = Bounds{layer.Bounds.Top + dh, layer.Bounds.Left + dw, layer.Bounds.Bottom - dh,
                         layer.Bounds.Right - dw};
    return file;
}

// The layer's ancestors from the top layer down to its parent, then the layer itself.
std::vector<LayerRef> AssetPath(const GenericLayer &layer, const LayerRef &current) {
    std::vector<LayerRef> path;
    // The parent links lead upwards, so the path is gathered from the nearest parent to the top
    // and then reversed. A layer without a parent gives a path of itself alone.
    for (const LayerParentRef *parent = layer.Parent ? &*layer.Parent : nullptr; parent;
         parent = parent->Parent() ? &*parent->Parent() : nullptr) {
        path.push_back(LayerRef{parent->Id(), parent->Index(), parent->Name()});
    }
    std::reverse(path.begin(), path.end());
    path.push_back(current);
    return path;
}

// Needs at least one entry, since it reads the front one for the name and the first file as a
// fallback. Collect meets this: a node enters the hash only together with an entry.
AssetReference MapAssetLayer(const GenericLayer &layer, const std::vector<const Data *> &entries) {
    AssetReference asset;
    asset.Name = entries.front()->AssetName;
    asset.Files.reserve(entries.size());
    for (const Data *entry : entries) {
        asset.Files.push_back(MapFile(*entry, layer));
    }
    // With two or more files the second in plan order is the default, otherwise the single one.
    asset.Default = asset.Files.size() >= 2 ? asset.Files[1] : asset.Files[0];
    asset.Bounds = layer.Bounds;
    asset.ArtboardBounds = layer.Bounds;
    asset.ArtboardId = layer.Id;
    asset.AssetLayer = LayerRef::Of(layer);
    asset.CurrentLayer = LayerRef::Of(layer);
    asset.AssetPath = AssetPath(layer, asset.CurrentLayer);
    asset.LayersCombination = {asset.CurrentLayer};
    return asset;
}

} // namespace

std::vector<AssetReference> AssetsBoundsLoader::Collect(const Document &document,
                                                        const std::vector<Data> &plan) const {
    // The asset entries of each node in plan order, found at once rather than by a search of the
    // whole plan for every layer.
    QHash<QString, std::vector<const Data *>> entriesByNode;
    for (const auto &entry : plan) {
        if (entry.Asset && entry.Rendition) {
            entriesByNode[entry.Rendition->NodeId].push_back(&entry);
        }
    }
    std::vector<AssetReference> assets;
    if (document.Layers.empty() || !document.Layers.front()) {
        return assets;
    }
    WalkLayers(*document.Layers.front(), [&](const GenericLayer &layer) {
        if (!layer.MarkedForExport) {
            return;
        }
        if (const auto found = entriesByNode.constFind(layer.Id); found != entriesByNode.constEnd()) {
            assets.push_back(MapAssetLayer(layer, *found));
        }
    });
    return assets;
}

} // namespace brivan::bundle
