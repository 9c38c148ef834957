#pragma once

#include "model/photoshop/Document.h"
#include "json/JsonWriter.h"

#include <QString>

namespace brivan::bundle {

// "document.json": the layered description of one artboard.
struct Document : photoshop::Document {
    QString ArtboardName;
    QString ArtboardLayerId;
    QString FileHash;
    bool GeneratorSettings = false;

    void WriteJson(JsonWriter &writer) const;
};

} // namespace brivan::bundle
