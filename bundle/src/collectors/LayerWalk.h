#pragma once

#include "model/Document.h"
#include "model/photoshop/Layers.h"

namespace brivan::bundle {

// Visits a layer and then, for a section (the artboard layer included), its layers in order, depth
// first. The converter bounds the depth of the tree, so the recursion is bounded too.
template <typename Visit> void WalkLayers(const photoshop::GenericLayer &layer, Visit &&visit) {
    visit(layer);
    if (const auto *section = photoshop::AsLayerSection(layer)) {
        for (const auto &child : section->Layers) {
            if (child) {
                WalkLayers(*child, visit);
            }
        }
    }
}

// Walks from every top layer of the document.
template <typename Visit> void WalkLayers(const Document &document, Visit &&visit) {
    for (const auto &layer : document.Layers) {
        if (layer) {
            WalkLayers(*layer, visit);
        }
    }
}

} // namespace brivan::bundle
