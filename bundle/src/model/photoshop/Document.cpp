/*
 * Writes the members of a layered document, from the image facts down to the layers. The two
 * WriteMembers functions put no braces around their output, so the record derived from them must
 * open the object before the call and close it after.
 */
#include "model/photoshop/Document.h"

#include "json/JsonNames.h"

namespace brivan::bundle::photoshop {

void DocumentImageInfo::WriteMembers(JsonWriter &writer) const {
    writer.Member(names::Version, Version);
    writer.Member(names::Timestamp, Timestamp);
    writer.Member(names::Count, Count);
    writer.Member(names::Id, Id);
    writer.Member(names::File, File);
    writer.Member(names::Bounds, Bounds);
    writer.Member(names::Mode, Mode);
    writer.Member(names::Depth, Depth);
    writer.Member(names::Resolution, Resolution);
    writer.Member(names::Profile, Profile);
}

void GlobalLight::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Angle, Angle);
    writer.Member(names::Altitude, Altitude);
    writer.EndObject();
}

void Document::WriteMembers(JsonWriter &writer) const {
    DocumentImageInfo::WriteMembers(writer);
    writer.Member(names::GlobalLight, GlobalLight);
    // The elements are pointers: Write follows each one, and an empty pointer becomes null in the
    // array.
    writer.Member(names::Layers, Layers);
}

} // namespace brivan::bundle::photoshop
