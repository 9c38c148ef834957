#pragma once

#include "model/LayerRef.h"
#include "model/photoshop/Geometry.h"
#include "json/JsonWriter.h"

#include <QString>

#include <vector>

namespace brivan::bundle {

// One file made for an exported layer.
struct FileDefinition {
    QString FileName;
    QString Directory; // "/" and the file's subfolder in the bundle
    QString NameFormat;
    QString Type; // "png", "svg" or "pdf"
    double Scale = 0;
    QString Platform;
    photoshop::Size Size;
    photoshop::Bounds Bounds;

    void WriteJson(JsonWriter &writer) const;
};

// One entry of "assets_bounds.json": an exported layer, its files and its place in the layer tree.
struct AssetReference {
    QString Name;
    std::vector<FileDefinition> Files;
    FileDefinition Default;
    photoshop::Bounds Bounds;
    photoshop::Bounds ArtboardBounds;
    QString ArtboardId;
    LayerRef AssetLayer;
    LayerRef CurrentLayer;
    std::vector<LayerRef> AssetPath;
    std::vector<LayerRef> LayersCombination;

    void WriteJson(JsonWriter &writer) const;
};

} // namespace brivan::bundle
