#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace brivan::standin {

// Twice the largest document the benchmarks ask for; a node costs the stand-in some kilobytes.
inline constexpr int MaxGeneratedNodes = 200000;

struct GeneratedDocument {
    nlohmann::ordered_json Tree;
    nlohmann::ordered_json Interactions;
};

// A document of exactly `nodes` nodes (artboards included) with every kind of node, fill and
// style, and prototype links between its artboards. The same seed gives the same document on
// every machine: the generator relies on no library distribution.
GeneratedDocument GenerateDocument(int nodes, std::uint64_t seed);

} // namespace brivan::standin
