#include "collectors/FontsLoaderEx.h"

#include "collectors/LayerWalk.h"

#include <QHash>

#include <utility>

namespace brivan::bundle {

namespace {

using photoshop::AsTextLayer;
using photoshop::GenericLayer;
using photoshop::TextStyle;
using photoshop::TextStyleRange;

FontReference MapRange(const TextStyleRange &range, const GenericLayer &layer) {
    const TextStyle &style = range.TextStyle;
    FontReference font;
    font.Name = style.FontName;
    font.Style = style.FontStyleName;
    font.Info = FontInfo{style.FontName, style.FontPostScriptName, style.FontStyleName, style.FontName};
    font.Usages.push_back(FontLayerRef{LayerRef::Of(layer), {}});
    return font;
}

} // namespace

std::vector<FontReference> FontsLoaderEx::CollectFonts(const Document &document) const {
    std::vector<FontReference> fonts;
    // Keyed by family and style as a pair: joined into one text, "A-B" with "C" and "A" with "B-C"
    // would be taken for one font. An absent part counts as an empty one.
    QHash<std::pair<QString, QString>, std::size_t> indexes;
    WalkLayers(document, [&](const GenericLayer &layer) {
        const auto *text = AsTextLayer(layer);
        if (!text) {
            return;
        }
        for (const auto &range : text->Text.TextStyleRange) {
            const auto key = std::make_pair(range.TextStyle.FontName, range.TextStyle.FontStyleName);
            if (const auto found = indexes.constFind(key); found != indexes.constEnd()) {
                fonts[*found].Usages.push_back(FontLayerRef{LayerRef::Of(layer), {}});
            } else {
                indexes.insert(key, fonts.size());
                fonts.push_back(MapRange(range, layer));
            }
        }
    });
    return fonts;
}

} // namespace brivan::bundle
