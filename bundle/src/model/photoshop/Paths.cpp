/*
 * Writes a vector outline from the outside in: the path holds components, a component holds its
 * points and origin, and a point holds its anchor and two handles.
 */
#include "model/photoshop/Paths.h"

#include "json/JsonNames.h"

namespace brivan::bundle::photoshop {

void SubpathPoint::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Anchor, Anchor);
    writer.Member(names::Forward, Forward);
    writer.Member(names::Backward, Backward);
    writer.Member(names::Smooth, Smooth);
    writer.EndObject();
}

void PathComponentOrigin::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    // Absent radii leave no member at all, but an empty list counts as present.
    writer.MemberUnlessAbsent(names::Radii, Radii);
    writer.Member(names::Type, Type);
    writer.Member(names::Bounds, Bounds);
    writer.EndObject();
}

void PathComponent::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::ShapeOperation, ShapeOperation);
    // Unlike the component list of Path, an absent point list keeps its member and is written as
    // null.
    writer.Member(names::SubpathListKey, SubpathListKey);
    writer.Member(names::Origin, Origin);
    writer.EndObject();
}

void Path::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.MemberUnlessAbsent(names::PathComponents, PathComponents);
    writer.Member(names::Bounds, Bounds);
    writer.Member(names::DefaultFill, DefaultFill);
    writer.EndObject();
}

} // namespace brivan::bundle::photoshop
