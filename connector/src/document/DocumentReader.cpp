/*
 * Parses a JSON text and hands its root to the matching DomReader function. The elements point
 * into the parser, so each function keeps its own parser alive until the model is built.
 */
#include "document/DocumentReader.h"

#include "document/DomReader.h"

namespace brivan::xd::DocumentReader {

Document ReadDocument(std::string_view json) {
    simdjson::dom::parser parser;
    return DomReader::ReadDocument(DomReader::Parse(parser, json));
}

// Depth 1 is also where the entries of a document's artboards and pasteboard start.
ChildPtr ReadNode(std::string_view json) {
    simdjson::dom::parser parser;
    return DomReader::ReadNode(DomReader::Parse(parser, json), 1);
}

FillPtr ReadFill(std::string_view json) {
    simdjson::dom::parser parser;
    return DomReader::ReadFill(DomReader::Parse(parser, json));
}

Color ReadColor(std::string_view json) {
    simdjson::dom::parser parser;
    return DomReader::ReadColor(DomReader::Parse(parser, json));
}

} // namespace brivan::xd::DocumentReader
