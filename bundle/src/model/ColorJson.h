#pragma once

#include "common/Color.h"
#include "json/JsonWriter.h"

namespace brivan::common {

// Red, green and blue; the documents carry no alpha.
void WriteJson(bundle::JsonWriter &writer, const Color &color);

} // namespace brivan::common
