/*
 * Gathers the colours of shapes and text runs into one palette during a single walk of the
 * document. CollectColors picks the fills of each layer, and Palette breaks them into colours and
 * merges equal ones. The list keeps the order of first use, while the hash only finds a colour's
 * place in it.
 */
#include "collectors/ColorsLoaderEx.h"

#include "collectors/LayerWalk.h"

#include <QHash>

namespace brivan::bundle {

namespace {

using photoshop::AsShapeLayer;
using photoshop::AsTextLayer;
using photoshop::Fill;
using photoshop::FillType;
using photoshop::GenericLayer;
using photoshop::GradientFill;
using photoshop::SolidFill;

// Merges repeated colours by their text form; a layer is listed once per occurrence.
class Palette {
public:
    void Add(const common::Color &color, const GenericLayer &layer) {
        const QString hex = color.ToString();
        auto found = m_indexes.constFind(hex);
        if (found == m_indexes.constEnd()) {
            // The hash stores a position rather than a pointer because the vector may move its
            // elements as it grows. The size is read before the push, so it is the index that the
            // new colour is about to get.
            found = m_indexes.insert(hex, m_colors.size());
            m_colors.push_back(PalletteColor{hex, color, QStringLiteral(""), {}});
        }
        m_colors[*found].Usages.push_back(LayerRef::Of(layer));
    }

    // A missing or disabled fill adds nothing. A gradient adds every stop: red, blue, red on one
    // layer gives two colours, with that layer listed twice under red.
    void AddFill(const Fill *fill, const GenericLayer &layer) {
        if (!fill || !fill->Enabled) {
            return;
        }
        if (fill->Class == FillType::SolidColorLayer) {
            Add(static_cast<const SolidFill *>(fill)->Color, layer);
        } else if (fill->Class == FillType::GradientLayer) {
            for (const auto &stop : static_cast<const GradientFill *>(fill)->Gradient.Colors) {
                Add(stop.Color, layer);
            }
        }
    }

    // Empties the palette, so it comes last, after the walk.
    std::vector<PalletteColor> Take() { return std::move(m_colors); }

private:
    std::vector<PalletteColor> m_colors;
    QHash<QString, std::size_t> m_indexes;
};

} // namespace

std::vector<PalletteColor> ColorsLoaderEx::CollectColors(const Document &document) const {
    Palette palette;
    WalkLayers(document, [&](const GenericLayer &layer) {
        if (const auto *shape = AsShapeLayer(layer)) {
            palette.AddFill(shape->Fill.get(), layer);
        } else if (const auto *text = AsTextLayer(layer)) {
            for (const auto &range : text->Text.TextStyleRange) {
                palette.AddFill(range.TextStyle.Fill ? &*range.TextStyle.Fill : nullptr, layer);
            }
        }
    });
    return palette.Take();
}

} // namespace brivan::bundle
