#pragma once

#include "document/Color.h"
#include "document/Fills.h"
#include "document/Nodes.h"

#include <simdjson.h>

#include <optional>
#include <string_view>

// The document readers on simdjson's DOM, for the readers of replies that embed a document.
namespace brivan::xd::DomReader {

// Parses the text with the given parser; the element lives as long as the parser's next parse.
// capacity: the bytes readable from the start of the text; when they leave the parser its padding
// past the end, the text is parsed where it lies, else from a padded copy.
simdjson::dom::element Parse(simdjson::dom::parser &parser, std::string_view json, std::size_t capacity = 0);

// The member whose name equals lowerName ignoring case; the last one when the name repeats.
std::optional<simdjson::dom::element> Member(simdjson::dom::element object, std::string_view lowerName);

Document ReadDocument(simdjson::dom::element element);
ChildPtr ReadNode(simdjson::dom::element element, int depth);
FillPtr ReadFill(simdjson::dom::element element);
Color ReadColor(simdjson::dom::element element);

} // namespace brivan::xd::DomReader
