/*
 * Converts an artboard once and derives the other four documents from the resulting layer model.
 * Each document goes through Emit, which puts its JSON pieces between one Begin and one End.
 * ConvertArtboard runs the same path into a sink that gathers the pieces in memory.
 */
#include "BundleDocuments.h"

#include "collectors/AssetsBoundsLoader.h"
#include "collectors/ColorsLoaderEx.h"
#include "collectors/FlowLoader.h"
#include "collectors/FontsLoaderEx.h"
#include "conversion/ArtboardConverter.h"
#include "json/JsonWriter.h"

namespace brivan::bundle {

namespace {

template <typename T> void Emit(IDocumentSink &sink, const char *name, const T &value) {
    sink.Begin(QString::fromLatin1(name));
    WriteJson(value, [&sink](std::string_view text) { sink.Write(text); });
    sink.End();
}

// End moves on to the next slot, so a document's pieces land in the slot that Begin named. The
// index is not checked against the array: this sink takes at most five documents.
class WholeDocuments : public IDocumentSink {
public:
    void Begin(const QString &name) override { files[count].Name = name; }
    void Write(std::string_view text) override { files[count].Json.append(text); }
    void End() override { ++count; }

    std::array<BundleFile, 5> files;
    std::size_t count = 0;
};

} // namespace

void WriteArtboard(const xd::Artboard &artboard, const std::vector<xd::GetRenditionsLogic::Data> &plan,
                   const xd::Interactions &interactions, IDocumentSink &sink) {
    // The conversion finishes before the first Begin, so an artboard that throws here leaves the
    // sink untouched.
    const Document document = ArtboardConverter().ConvertXdArtboardToBrivanDocument(artboard);
    Emit(sink, "document.json", document);
    Emit(sink, "colors.json", ColorsLoaderEx().CollectColors(document));
    Emit(sink, "fonts.json", FontsLoaderEx().CollectFonts(document));
    Emit(sink, "assets_bounds.json", AssetsBoundsLoader().Collect(document, plan));
    Emit(sink, "flow.json", FlowLoader().Map(document, interactions));
}

std::array<BundleFile, 5> ConvertArtboard(const xd::Artboard &artboard,
                                          const std::vector<xd::GetRenditionsLogic::Data> &plan,
                                          const xd::Interactions &interactions) {
    WholeDocuments documents;
    WriteArtboard(artboard, plan, interactions, documents);
    return std::move(documents.files);
}

} // namespace brivan::bundle
