/*
 * Writes an exported layer and its files as JSON objects. An AssetReference nests its file
 * definitions through JsonWriter::Write, which calls WriteJson on each element of the list and on
 * the default one.
 */
#include "model/AssetsBounds.h"

#include "json/JsonNames.h"

namespace brivan::bundle {

void FileDefinition::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    // Member keeps the key even for a null text, whose value is then null.
    writer.Member(names::FileName, FileName);
    writer.Member(names::Directory, Directory);
    writer.Member(names::NameFormat, NameFormat);
    writer.Member(names::Type, Type);
    // A whole scale keeps its fraction: 2 is written as 2.0.
    writer.Member(names::Scale, Scale);
    writer.Member(names::Platform, Platform);
    writer.Member(names::Size, Size);
    writer.Member(names::Bounds, Bounds);
    writer.EndObject();
}

void AssetReference::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Name, Name);
    // An empty list still gives the key, with [] as its value.
    writer.Member(names::Files, Files);
    writer.Member(names::Default, Default);
    writer.Member(names::Bounds, Bounds);
    writer.Member(names::ArtboardBounds, ArtboardBounds);
    writer.Member(names::ArtboardId, ArtboardId);
    writer.Member(names::AssetLayer, AssetLayer);
    writer.Member(names::CurrentLayer, CurrentLayer);
    writer.Member(names::AssetPath, AssetPath);
    writer.Member(names::LayersCombination, LayersCombination);
    writer.EndObject();
}

} // namespace brivan::bundle
