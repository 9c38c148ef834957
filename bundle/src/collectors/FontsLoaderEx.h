#pragma once

#include "model/Document.h"
#include "model/Fonts.h"

#include <vector>

namespace brivan::bundle {

// The fonts of a layer document ("fonts.json"): every font family and style that a run of text uses,
// once, with the text layers that use it, in the order the fonts first appear.
class FontsLoaderEx {
public:
    std::vector<FontReference> CollectFonts(const Document &document) const;
};

} // namespace brivan::bundle
