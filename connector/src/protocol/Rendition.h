#pragma once

#include "document/Color.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace brivan::xd {

// Carried in JSON as "png", "svg" and "pdf".
enum class RenditionType { Png = 0, Svg = 1, Pdf = 2 };

// Throws std::invalid_argument for a value outside the enumeration.
std::string RenditionTypeToText(RenditionType type);
// Accepts exactly "png", "svg" and "pdf"; anything else is a JsonReadException.
RenditionType RenditionTypeFromText(std::string_view text);

// One file the design application is asked to render of a node.
struct Rendition {
    virtual ~Rendition() = 0;

    QString NodeId; // "node"
    RenditionType Type;

protected:
    explicit Rendition(RenditionType type) : Type(type) {}
};

using RenditionPtr = std::shared_ptr<Rendition>;

struct PngRendition : Rendition {
    PngRendition() : Rendition(RenditionType::Png) {}

    double Scale = 0;
    xd::Color Background;
};

struct SvgRendition : Rendition {
    SvgRendition() : Rendition(RenditionType::Svg) {}

    bool Minify = true;
    bool EmbedImages = false;
};

struct PdfRendition : Rendition {
    PdfRendition() : Rendition(RenditionType::Pdf) {}
};

} // namespace brivan::xd
