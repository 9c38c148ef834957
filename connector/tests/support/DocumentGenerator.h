#pragma once

#include <cstdint>
#include <string>

namespace brivan::xd::test {

// A document reply ({"document": {...}}) of about nodeCount nodes: artboards holding groups, shapes,
// rectangles and texts with styles, fills and colours of every form the reader knows, one artboard
// per thousand nodes unless artboardCount says otherwise. The same seed gives the same text.
std::string GenerateDocumentReply(std::uint32_t seed, int nodeCount, int artboardCount = 0);

} // namespace brivan::xd::test
