#pragma once

#include "model/Document.h"
#include "model/Palette.h"

#include <vector>

namespace brivan::bundle {

// The palette of a layer document ("colors.json"): every colour that fills a shape or a run of text,
// once, with the layers that use it, in the order the colours first appear. Groups and the artboard
// contribute only their layers' colours, not their own fills.
class ColorsLoaderEx {
public:
    std::vector<PalletteColor> CollectColors(const Document &document) const;
};

} // namespace brivan::bundle
