/*
 * Writes a prototype link as a JSON object in a fixed member order; a whole Duration such as 2
 * comes out as 2.0.
 */
#include "model/Flow.h"

#include "json/JsonNames.h"

namespace brivan::bundle {

void FlowItem::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::LayerId, LayerId);
    writer.Member(names::ArtboardId, ArtboardId);
    writer.Member(names::Type, Type);
    writer.Member(names::Duration, Duration);
    writer.Member(names::Easing, Easing);
    writer.Member(names::Bounds, Bounds);
    writer.EndObject();
}

} // namespace brivan::bundle
