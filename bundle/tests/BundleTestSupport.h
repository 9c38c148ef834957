#pragma once

#include "document/DocumentReader.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>

namespace brivan::bundle::test {

using Json = nlohmann::json;

// An artboard read from its JSON, as the document reader gives it.
inline std::shared_ptr<xd::Artboard> ReadArtboard(const Json &node) {
    auto artboard = std::dynamic_pointer_cast<xd::Artboard>(xd::DocumentReader::ReadNode(node.dump()));
    if (!artboard) {
        throw std::invalid_argument("not an artboard: " + node.dump());
    }
    return artboard;
}

inline std::set<std::string> Keys(const Json &object) {
    std::set<std::string> keys;
    for (const auto &item : object.items()) {
        keys.insert(item.key());
    }
    return keys;
}

} // namespace brivan::bundle::test
