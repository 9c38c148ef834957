/*
 * Holds a layered document: facts about the image, the global light and the top-level layers. The
 * document owns its layers through unique_ptr, so it cannot be copied.
 */
#pragma once

#include "model/photoshop/Geometry.h"
#include "model/photoshop/Layers.h"
#include "json/JsonWriter.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace brivan::bundle::photoshop {

struct DocumentImageInfo {
    QString Version;
    std::int64_t Timestamp = 0; // whole seconds since the Unix epoch
    std::int32_t Count = 0;     // number of top-level layers
    QString Id;
    QString File;
    photoshop::Bounds Bounds;
    QString Mode;
    std::uint16_t Depth = 0;
    std::uint16_t Resolution = 0;
    QString Profile;

protected:
    // Needs an object already open in the writer, since it adds members only.
    void WriteMembers(JsonWriter &writer) const;
};

struct GlobalLight {
    std::int32_t Angle = 0;
    std::uint16_t Altitude = 0;

    void WriteJson(JsonWriter &writer) const;
};

// A layered document.
struct Document : DocumentImageInfo {
    // The type is qualified because the member has the same name and hides it inside the struct.
    photoshop::GlobalLight GlobalLight;
    std::vector<std::unique_ptr<GenericLayer>> Layers;

protected:
    void WriteMembers(JsonWriter &writer) const;
};

} // namespace brivan::bundle::photoshop
