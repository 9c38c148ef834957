#pragma once

#include "document/Nodes.h"
#include "protocol/Interactions.h"
#include "renditions/GetRenditionsLogic.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

namespace brivan::bundle {

// One JSON document of a bundle: its file name in the bundle's work folder and its text (UTF-8,
// no byte-order mark, no indentation).
struct BundleFile {
    QString Name;
    std::string Json;
};

// The five JSON documents of one artboard's bundle, in the order they are written: "document.json"
// (the layer document), "colors.json", "fonts.json", "assets_bounds.json" (the exported layers of
// the plan) and "flow.json" (the prototype links that start on the artboard). Throws
// ConversionException for an artboard whose tree cannot be converted.
std::array<BundleFile, 5> ConvertArtboard(const xd::Artboard &artboard,
                                          const std::vector<xd::GetRenditionsLogic::Data> &plan,
                                          const xd::Interactions &interactions);

} // namespace brivan::bundle
