#pragma once

#include "model/LayerRef.h"
#include "json/JsonWriter.h"

#include <QString>

#include <optional>
#include <vector>

namespace brivan::bundle {

struct FontRefNotification {
    QString Text;

    void WriteJson(JsonWriter &writer) const;
};

struct FontRefError {
    QString Text;

    void WriteJson(JsonWriter &writer) const;
};

// A text layer that uses a font.
struct FontLayerRef : LayerRef {
    std::vector<FontRefNotification> Notifications;

    void WriteJson(JsonWriter &writer) const;
};

struct FontInfo {
    QString Name;
    QString PostScriptName;
    QString Style;
    QString Family;

    void WriteJson(JsonWriter &writer) const;
};

// One entry of "fonts.json": a font and the text layers that use it.
struct FontReference {
    QString Name;
    QString Style;
    std::vector<FontLayerRef> Usages;
    FontInfo Info;
    std::optional<FontRefError> Error;
    std::vector<FontRefNotification> Notifications;

    void WriteJson(JsonWriter &writer) const;
};

} // namespace brivan::bundle
