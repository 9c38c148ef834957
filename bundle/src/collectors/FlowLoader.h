#pragma once

#include "model/Document.h"
#include "model/Flow.h"
#include "protocol/Interactions.h"

#include <vector>

namespace brivan::bundle {

// The prototype links that start on the document's artboard ("flow.json"): one item per trigger,
// described by its first interaction and the bounds of the layer that starts it. A document without
// interactions (the record or its triggers absent in the reply read as empty) gives no items.
class FlowLoader {
public:
    std::vector<FlowItem> Map(const Document &document, const xd::Interactions &interactions) const;
};

} // namespace brivan::bundle
