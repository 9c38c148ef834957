/*
 * Writes a number and its unit kind as one object, shared by the derived units.
 */
#include "model/photoshop/Units.h"

namespace brivan::bundle::photoshop {

void Unit::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Value, Value);
    writer.Member(names::Units, Units);
    writer.EndObject();
}

} // namespace brivan::bundle::photoshop
