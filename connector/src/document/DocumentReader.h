#pragma once

#include "document/Color.h"
#include "document/Fills.h"
#include "document/Nodes.h"

#include <string_view>

namespace brivan::xd {

// Readers of the design document's JSON, straight from the text into the model. Member names match
// without regard to case and unknown members are ignored. Every failure, from malformed text to an
// unknown node type, is a JsonReadException.
namespace DocumentReader {

// Nodes nested deeper than this below the document fail the read: later code walks the tree
// recursively and the tree comes from another process.
inline constexpr int MaxNodeDepth = 512;

Document ReadDocument(std::string_view json);
ChildPtr ReadNode(std::string_view json);
FillPtr ReadFill(std::string_view json);
Color ReadColor(std::string_view json);

} // namespace DocumentReader

} // namespace brivan::xd
