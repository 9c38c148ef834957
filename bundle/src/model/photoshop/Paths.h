/*
 * Describes a shape's outline as nested value records: a path of components, each with an optional
 * list of points and an origin. Ownership follows the nesting, so copying a path copies all of it.
 */
#pragma once

#include "model/photoshop/Geometry.h"
#include "json/JsonWriter.h"

#include <QString>

#include <optional>
#include <vector>

namespace brivan::bundle::photoshop {

struct SubpathPoint {
    Point Anchor;
    Point Forward;
    Point Backward;
    // Three states: true, false, or absent, which is written as null.
    std::optional<bool> Smooth;

    void WriteJson(JsonWriter &writer) const;
};

struct PathComponentOrigin {
    std::optional<std::vector<double>> Radii; // left out when absent
    QString Type;
    XywhBounds Bounds;

    void WriteJson(JsonWriter &writer) const;
};

struct PathComponent {
    QString ShapeOperation;
    std::optional<std::vector<SubpathPoint>> SubpathListKey;
    PathComponentOrigin Origin;

    void WriteJson(JsonWriter &writer) const;
};

// Has no writer; Path writes the inherited list itself.
struct BasePath {
    std::optional<std::vector<PathComponent>> PathComponents; // left out when absent
};

// A vector outline of a shape layer.
struct Path : BasePath {
    XywhBounds Bounds;
    bool DefaultFill = false;

    void WriteJson(JsonWriter &writer) const;
};

} // namespace brivan::bundle::photoshop
