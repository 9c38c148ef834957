/*
 * Writes a layer reference as JSON; the members are written apart from the braces, so a derived
 * record can extend the same object.
 */
#include "model/LayerRef.h"

#include "json/JsonNames.h"

namespace brivan::bundle {

void LayerRef::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    WriteMembers(writer);
    writer.EndObject();
}

void LayerRef::WriteMembers(JsonWriter &writer) const {
    writer.Member(names::Id, Id);
    writer.Member(names::Index, Index);
    writer.Member(names::Name, Name);
}

} // namespace brivan::bundle
