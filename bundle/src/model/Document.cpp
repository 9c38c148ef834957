/*
 * Writes an artboard's document as one flat JSON object: the inherited members first, then its
 * own, inside a single pair of braces.
 */
#include "model/Document.h"

#include "json/JsonNames.h"

namespace brivan::bundle {

void Document::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    photoshop::Document::WriteMembers(writer);
    writer.Member(names::ArtboardName, ArtboardName);
    writer.Member(names::ArtboardLayerId, ArtboardLayerId);
    writer.Member(names::FileHash, FileHash);
    writer.Member(names::GeneratorSettings, GeneratorSettings);
    writer.EndObject();
}

} // namespace brivan::bundle
