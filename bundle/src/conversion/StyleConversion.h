#pragma once

#include "document/Fills.h"
#include "document/Nodes.h"
#include "model/photoshop/Effects.h"
#include "model/photoshop/Fills.h"
#include "model/photoshop/Layers.h"

#include <memory>
#include <optional>

// Fills, strokes, shadows and opacity of the design nodes, as the layer document carries them.
namespace brivan::bundle::StyleConversion {

// An alpha channel (0 to 255) as a whole percentage, ties to the even number.
photoshop::PercentUnit PercentOfAlpha(const xd::Color &color);

// A node's opacity (0 to 1) as a whole percentage. The opacity is a single-precision number and its
// product with 100 is one too, so 0.025 gives 2.5 and rounds to 2 (in double precision the product
// is 2.5000000373 and would give 3).
double OpacityPercent(float opacity);

// Nothing for an absent, disabled or image fill.
std::unique_ptr<photoshop::Fill> MapFill(const xd::Fill *fill);

// The stroke and the shadow of a style; nothing when it has neither.
std::optional<photoshop::EffectsCollection> MapLayerEffects(const xd::Styles &styles);

// styles: the node's own styles (of an artboard or a shape), null for a group.
void ConvertLayerBlendOptions(const xd::Child &node, const xd::Styles *styles, photoshop::Layer &layer);

} // namespace brivan::bundle::StyleConversion
