#include "BundleDocuments.h"

#include "collectors/AssetsBoundsLoader.h"
#include "collectors/ColorsLoaderEx.h"
#include "collectors/FlowLoader.h"
#include "collectors/FontsLoaderEx.h"
#include "conversion/ArtboardConverter.h"
#include "json/JsonWriter.h"

namespace brivan::bundle {

std::array<BundleFile, 5> ConvertArtboard(const xd::Artboard &artboard,
                                          const std::vector<xd::GetRenditionsLogic::Data> &plan,
                                          const xd::Interactions &interactions) {
    const Document document = ArtboardConverter().ConvertXdArtboardToBrivanDocument(artboard);
    return {{
        {QStringLiteral("document.json"), ToJson(document)},
        {QStringLiteral("colors.json"), ToJson(ColorsLoaderEx().CollectColors(document))},
        {QStringLiteral("fonts.json"), ToJson(FontsLoaderEx().CollectFonts(document))},
        {QStringLiteral("assets_bounds.json"), ToJson(AssetsBoundsLoader().Collect(document, plan))},
        {QStringLiteral("flow.json"), ToJson(FlowLoader().Map(document, interactions))},
    }};
}

} // namespace brivan::bundle
