#pragma once

#include <nlohmann/json.hpp>

namespace brivan::client {

// An untyped JSON value of a reply, held unchanged (member order and number kinds included).
using JsonValue = nlohmann::ordered_json;

} // namespace brivan::client
