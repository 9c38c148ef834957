#pragma once

#include "model/photoshop/Geometry.h"
#include "json/JsonWriter.h"

#include <QString>

namespace brivan::bundle {

// One entry of "flow.json": a prototype link from a layer of the artboard.
struct FlowItem {
    QString LayerId;
    QString ArtboardId; // the target artboard, or "back"
    QString Type;
    double Duration = 0;
    QString Easing;
    photoshop::Bounds Bounds; // the starting layer's, relative to the artboard

    void WriteJson(JsonWriter &writer) const;
};

} // namespace brivan::bundle
