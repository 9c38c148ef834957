/*
 * Writes the plain geometry records as flat JSON objects of numbers. Values go out as stored, with
 * no conversion between edges and extents and no check of their order.
 */
#include "model/photoshop/Geometry.h"

#include "json/JsonNames.h"

namespace brivan::bundle::photoshop {

void Bounds::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Top, Top);
    writer.Member(names::Left, Left);
    writer.Member(names::Bottom, Bottom);
    writer.Member(names::Right, Right);
    writer.EndObject();
}

void Size::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Width, Width);
    writer.Member(names::Height, Height);
    writer.EndObject();
}

void Offset::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Horizontal, Horizontal);
    writer.Member(names::Vertical, Vertical);
    writer.EndObject();
}

// Width and height take the short names W and H here, while Size writes them under the full ones.
// A Bounds and an XywhBounds for the same rectangle therefore share no member name.
void XywhBounds::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::X, X);
    writer.Member(names::Y, Y);
    writer.Member(names::W, Width);
    writer.Member(names::H, Height);
    writer.EndObject();
}

void Point::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::X, X);
    writer.Member(names::Y, Y);
    writer.EndObject();
}

} // namespace brivan::bundle::photoshop
