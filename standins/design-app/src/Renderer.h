#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace brivan::standin {

using Json = nlohmann::ordered_json;

// A rendition that asks for something impossible (scale, size); answered "api.bad_request".
class BadRendition : public std::invalid_argument {
public:
    explicit BadRendition(const std::string &message) : std::invalid_argument(message) {}
};

// A rendition that could not be written; answered "io.failed".
class RenderFailed : public std::runtime_error {
public:
    explicit RenderFailed(const std::string &message) : std::runtime_error(message) {}
};

enum class RenditionKind { Png, Svg, Pdf };

// What one entry of "get.renditions" asks for, checked against the request's shape.
struct RenditionOrder {
    std::string NodeId;
    RenditionKind Kind = RenditionKind::Png;
    double Scale = 1;
    std::uint32_t Background = 0;
    bool Minify = true;

    // Throws BadRendition when a member is missing or of the wrong kind.
    static RenditionOrder FromJson(const Json &entry);
};

// Draws a node as its bounds filled with the background and its rectangles (the node itself and
// every visible rectangle below it) in their solid fill colours, at the bounds' position relative
// to the node. Text, paths and the other fills are left out: the peer only needs files it can
// place and check.
class Renderer {
public:
    // `hidden` draws only the background: a hidden root that the request did not force visible.
    static void Render(const Json &node, const RenditionOrder &order, bool hidden, const QString &path);

    static const char *Extension(RenditionKind kind);
};

} // namespace brivan::standin
