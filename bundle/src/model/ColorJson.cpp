/*
 * Writes a colour as a JSON object; the function stands in Color's namespace because
 * JsonWriter::Write finds it by argument-dependent lookup.
 */
#include "model/ColorJson.h"

#include "json/JsonNames.h"

namespace brivan::common {

void WriteJson(bundle::JsonWriter &writer, const Color &color) {
    namespace names = bundle::names;
    writer.BeginObject();
    writer.Member(names::Red, color.Red);
    writer.Member(names::Green, color.Green);
    writer.Member(names::Blue, color.Blue);
    writer.EndObject();
}

} // namespace brivan::common
