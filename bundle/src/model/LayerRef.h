#pragma once

#include "model/photoshop/Layers.h"
#include "json/JsonWriter.h"

#include <QString>

#include <cstdint>

namespace brivan::bundle {

// A pointer to a layer of the layer document by its identifier, index and name.
struct LayerRef {
    QString Id;
    std::int32_t Index = 0;
    QString Name;

    static LayerRef Of(const photoshop::GenericLayer &layer) { return {layer.Id, layer.Index, layer.Name}; }

    void WriteJson(JsonWriter &writer) const;

protected:
    void WriteMembers(JsonWriter &writer) const;
};

} // namespace brivan::bundle
