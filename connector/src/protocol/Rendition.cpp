/*
 * Converts between RenditionType and its JSON text through one table, using the enum value as the
 * index in both directions.
 */
#include "protocol/Rendition.h"

#include "document/JsonReadException.h"

#include <array>
#include <stdexcept>

namespace brivan::xd {

namespace {
// Must keep the enum's order: Svg is 1 and Texts[1] is "svg".
constexpr std::array<std::string_view, 3> Texts{"png", "svg", "pdf"};
}

// Pure virtual, yet the destructors of derived classes call it, so it needs a body.
Rendition::~Rendition() = default;

std::string RenditionTypeToText(RenditionType type) {
    const auto index = static_cast<std::size_t>(type);
    // A negative value becomes a huge index in the cast, so this one test covers both ends.
    if (index >= Texts.size()) {
        throw std::invalid_argument("Unknown rendition type " + std::to_string(index));
    }
    return std::string(Texts[index]);
}

RenditionType RenditionTypeFromText(std::string_view text) {
    for (std::size_t i = 0; i < Texts.size(); ++i) {
        if (text == Texts[i]) {
            return static_cast<RenditionType>(i);
        }
    }
    throw JsonReadException("Unknown rendition type '" + std::string(text) + "'");
}

} // namespace brivan::xd
