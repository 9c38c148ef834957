/*
 * Writes font entries as nested JSON: a font carries the layers that use it, its details, an
 * optional error and its notifications. JsonWriter::Write reaches the nested records through their
 * own WriteJson.
 */
#include "model/Fonts.h"

#include "json/JsonNames.h"

namespace brivan::bundle {

void FontRefNotification::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Text, Text);
    writer.EndObject();
}

void FontRefError::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Text, Text);
    writer.EndObject();
}

void FontLayerRef::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    // LayerRef::WriteJson would add braces of its own, so only the base's members are taken and
    // Notifications joins the same object.
    WriteMembers(writer);
    writer.Member(names::Notifications, Notifications);
    writer.EndObject();
}

void FontInfo::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Name, Name);
    writer.Member(names::PostScriptName, PostScriptName);
    writer.Member(names::Style, Style);
    writer.Member(names::Family, Family);
    writer.EndObject();
}

void FontReference::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Name, Name);
    writer.Member(names::Style, Style);
    writer.Member(names::Usages, Usages);
    writer.Member(names::Info, Info);
    // Without an error the key stays and its value is null.
    writer.Member(names::Error, Error);
    writer.Member(names::Notifications, Notifications);
    writer.EndObject();
}

} // namespace brivan::bundle
