#pragma once

#include "document/Nodes.h"
#include "protocol/Interactions.h"
#include "renditions/GetRenditionsLogic.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace brivan::bundle {

// One JSON document of a bundle: its file name in the bundle's work folder and its text (UTF-8,
// no byte-order mark, no indentation).
struct BundleFile {
    QString Name;
    std::string Json;
};

// Receives the documents of a bundle one after the other: each one's name, its text in pieces, its end.
class IDocumentSink {
public:
    virtual ~IDocumentSink() = default;
    virtual void Begin(const QString &name) = 0;
    virtual void Write(std::string_view text) = 0;
    virtual void End() = 0;
};

// Writes the five JSON documents of one artboard's bundle, in this order: "document.json" (the
// layer document), "colors.json", "fonts.json", "assets_bounds.json" (the exported layers of the
// plan) and "flow.json" (the prototype links that start on the artboard). A document goes out in
// pieces as it is written, and the layer document's model lives only while they are written.
// Throws ConversionException for an artboard whose tree cannot be converted.
void WriteArtboard(const xd::Artboard &artboard, const std::vector<xd::GetRenditionsLogic::Data> &plan,
                   const xd::Interactions &interactions, IDocumentSink &sink);

// The same five documents, each held whole.
std::array<BundleFile, 5> ConvertArtboard(const xd::Artboard &artboard,
                                          const std::vector<xd::GetRenditionsLogic::Data> &plan,
                                          const xd::Interactions &interactions);

} // namespace brivan::bundle
