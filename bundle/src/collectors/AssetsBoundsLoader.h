#pragma once

#include "model/AssetsBounds.h"
#include "model/Document.h"
#include "renditions/GetRenditionsLogic.h"

#include <vector>

namespace brivan::bundle {

// The exported layers of a layer document ("assets_bounds.json"): for every layer marked for export
// that the rendition plan made files for, those files with their scales, sizes and bounds, and the
// layer's place in the layer tree.
class AssetsBoundsLoader {
public:
    std::vector<AssetReference> Collect(const Document &document,
                                        const std::vector<xd::GetRenditionsLogic::Data> &plan) const;
};

} // namespace brivan::bundle
