/*
 * Writes a palette colour as JSON; Color goes through the free WriteJson that ColorJson.h
 * declares, hence that include.
 */
#include "model/Palette.h"

#include "model/ColorJson.h"
#include "json/JsonNames.h"

namespace brivan::bundle {

void PalletteColor::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Hex, Hex);
    writer.Member(names::Color, Color);
    writer.Member(names::Name, Name);
    writer.Member(names::Usages, Usages);
    writer.EndObject();
}

} // namespace brivan::bundle
