/*
 * Runs the colour, font, asset and flow collectors on small artboards that are built as JSON in
 * memory. Builder functions make the layer nodes, Board wraps them in an artboard, and Convert
 * takes that through the document reader and the converter, so a collector gets a converted
 * document and not a hand-made one. Results are mostly written with ToJson and parsed again, which
 * puts the written form under test as well as the collected values. Expected indexes count from
 * the artboard as 1, and expected positions are measured from its corner, so both depend on the
 * values set in the builders.
 */
#include "BundleTestSupport.h"

#include "collectors/AssetsBoundsLoader.h"
#include "collectors/ColorsLoaderEx.h"
#include "collectors/FlowLoader.h"
#include "collectors/FontsLoaderEx.h"
#include "conversion/ArtboardConverter.h"
#include "protocol/ProtocolJson.h"
#include "json/JsonWriter.h"

#include <gtest/gtest.h>

namespace brivan::bundle {
namespace {

using test::Json;
using test::ReadArtboard;
using xd::GetRenditionsLogic::Data;

// Layer positions are given in the same space as the artboard's own, not relative to it. With the
// board at (100, 100), a shape at x 110, y 130 comes out at left 10, top 30.
Json Bounds(double x, double y, double w, double h) {
    return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// The top byte is alpha and the rest is the colour: 0x80336699 is expected in the palette as
// #336699.
Json Solid(std::uint32_t argb, bool enabled = true) {
    return Json{{"type", "solid"}, {"enabled", enabled}, {"color", argb}};
}

// Takes at most three colours if the positions are to stay within 0 to 1.
Json Gradient(std::vector<std::uint32_t> colors) {
    Json stops = Json::array();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Stops are half a unit apart: three colours land at 0, 0.5 and 1.
        stops.push_back(Json{{"color", colors[i]}, {"position", static_cast<double>(i) / 2}});
    }
    return Json{{"type", "linearGradient"}, {"enabled", true}, {"colorStops", stops}};
}

// The id doubles as the name, which is why expected usages show the same text for both.
Json Shape(const char *id, Json fill, Json bounds = Bounds(0, 0, 10, 10)) {
    return Json{{"id", id},     {"type", "shape"},  {"subType", "ellipse"},          {"name", id},
                {"opacity", 1}, {"bounds", bounds}, {"styles", Json{{"fill", fill}}}};
}

// Each tuple is one styled range: fill, family, style. The ranges all cover the same single
// letter, so a test can give one layer several fonts or fills without caring about text positions.
Json Text(const char *id, std::vector<std::tuple<Json, const char *, const char *>> ranges) {
    Json styleRanges = Json::array();
    for (const auto &[fill, family, style] : ranges) {
        styleRanges.push_back(
            Json{{"range", Json::array({0, 1})},
                 {"fill", fill},
                 {"textStyles", Json{{"fontFamily", family},
                                     {"fontStyle", style},
                                     {"postscriptName", std::string(family) + "-" + style}}}});
    }
    return Json{
        {"id", id},    {"type", "shape"}, {"subType", "text"},          {"name", id},
        {"text", "x"}, {"opacity", 1},    {"styleRanges", styleRanges}, {"bounds", Bounds(0, 0, 1, 1)}};
}

// The children may be groups themselves, which is how the tests reach deeper layers. A null fill
// is the default and means no styles at all.
Json Group(const char *id, Json children, Json fill = nullptr) {
    Json group{{"id", id},
               {"type", "container"},
               {"subType", "group"},
               {"name", id},
               {"opacity", 1},
               {"bounds", Bounds(0, 0, 10, 10)},
               {"children", children}};
    // Without this check each group would carry a styles object holding a null fill.
    if (!fill.is_null()) {
        group["styles"] = Json{{"fill", fill}}; // a container's styles are not read
    }
    return group;
}

// The board has a fill of its own, and no palette expectation lists #123456. A collector that
// picked up the artboard's fill would therefore fail the colour cases.
Json Board(Json children) {
    return Json{{"id", "board"},
                {"type", "artboard"},
                {"name", "Board"},
                {"opacity", 1},
                {"bounds", Bounds(100, 100, 400, 400)},
                {"styles", Json{{"fill", Solid(0xFF123456)}}},
                {"children", children}};
}

// A node that does not read as an artboard throws in ReadArtboard, so a malformed tree ends the
// test before the pointer is dereferenced.
Document Convert(const Json &artboard) {
    return ArtboardConverter().ConvertXdArtboardToBrivanDocument(*ReadArtboard(artboard));
}

// Each entry's key and the identifiers of its usages, as written.
std::vector<std::pair<std::string, std::vector<std::string>>> Summary(const Json &entries, const char *key) {
    // A vector of pairs and not a map, because the order of the entries is checked and two entries
    // may share a key, as two styles of one font family do.
    std::vector<std::pair<std::string, std::vector<std::string>>> summary;
    for (const auto &entry : entries) {
        std::vector<std::string> users;
        for (const auto &usage : entry["usages"]) {
            // Repeats are kept: a layer that uses one colour twice appears twice.
            users.push_back(usage["id"]);
        }
        summary.emplace_back(entry[key].get<std::string>(), users);
    }
    return summary;
}

// Entries come in order of first use, with one usage for each occurrence. The gradient of blue,
// white and blue gives #0000FF used by "g" twice, then #FFFFFF used by "g" once. Disabled shape
// fills, image fills and a group's fill add nothing, while a shape two groups deep is still found.
TEST(CollectorsTest, ColoursMergeByTheirTextForm) {
    const struct {
        Json children;
        // Hex text of each expected entry, then the ids of its users in document order.
        std::vector<std::pair<std::string, std::vector<std::string>>> palette;
    } cases[] = {
        {Json::array({Shape("a", Solid(0xFFFF0000)), Shape("b", Solid(0xFFFF0000)),
                      Text("t", {{Solid(0xFFFF0000), "Inter", "Regular"}})}),
         {{"#FF0000", {"a", "b", "t"}}}},
        {Json::array({Shape("off", Solid(0xFF00FF00, false)), Group("g", Json::array(), Solid(0xFF0000FF))}),
         {}},
        {Json::array({Shape("g", Gradient({0xFF0000FF, 0xFFFFFFFF, 0xFF0000FF}))}),
         {{"#0000FF", {"g", "g"}}, {"#FFFFFF", {"g"}}}},
        // Alpha is no part of the palette, and a disabled solid text fill still gives its colour.
        {Json::array({Shape("opaque", Solid(0xFF336699)), Shape("clear", Solid(0x00336699)),
                      Text("t", {{Solid(0x80336699, false), "Inter", "Regular"}})}),
         {{"#336699", {"opaque", "clear", "t"}}}},
        {Json::array(
             {Group("outer", Json::array({Group("inner", Json::array({Shape("deep", Solid(0xFF010203))}))})),
              Shape("image", Json{{"type", "image"}, {"enabled", true}})}),
         {{"#010203", {"deep"}}}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Json palette =
            Json::parse(ToJson(ColorsLoaderEx().CollectColors(Convert(Board(cases[i].children)))));
        EXPECT_EQ(Summary(palette, "hex"), cases[i].palette) << "case " << i;
    }
    // The first case once more, this time comparing the whole entry. The board has index 1, so its
    // children a, b and t have 2, 3 and 4.
    const Json one = Json::parse(ToJson(ColorsLoaderEx().CollectColors(Convert(Board(cases[0].children)))));
    EXPECT_EQ(one[0],
              Json::parse(R"({"hex": "#FF0000", "color": {"red": 255, "green": 0, "blue": 0}, "name": "",
        "usages": [{"id": "a", "index": 2, "name": "a"}, {"id": "b", "index": 3, "name": "b"},
                   {"id": "t", "index": 4, "name": "t"}]})"));
    // A document without layers gives an empty array, not null.
    EXPECT_EQ(ToJson(ColorsLoaderEx().CollectColors(Document{})), "[]");
}

// Family and style together decide what is merged. Regular is used by "a" and by two ranges of
// "c", so it lists a, c, c, while Bold of the same family gets its own entry. A shape without text
// gives no font.
TEST(CollectorsTest, FontsMergeByFamilyAndStyle) {
    const Json red = Solid(0xFFFF0000);
    const struct {
        Json children;
        // Only the family is compared here, so the Regular and Bold entries both read "Inter" and
        // differ by their users.
        std::vector<std::pair<std::string, std::vector<std::string>>> fonts;
    } cases[] = {
        {Json::array({Text("a", {{red, "Inter", "Regular"}}), Text("b", {{red, "Inter", "Bold"}}),
                      Text("c", {{red, "Inter", "Regular"}, {red, "Inter", "Regular"}})}),
         {{"Inter", {"a", "c", "c"}}, {"Inter", {"b"}}}},
        // Joined with a hyphen these two keys would both read "A-B-C".
        {Json::array({Text("one", {{red, "A-B", "C"}}), Text("two", {{red, "A", "B-C"}})}),
         {{"A-B", {"one"}}, {"A", {"two"}}}},
        {Json::array({Shape("s", red)}), {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Json fonts =
            Json::parse(ToJson(FontsLoaderEx().CollectFonts(Convert(Board(cases[i].children)))));
        EXPECT_EQ(Summary(fonts, "name"), cases[i].fonts) << "case " << i;
    }
    // Entry 1 is Bold, the second font met. Its user "b" is the board's second child and so has
    // index 3. The notifications are empty arrays, on the usage and on the font, while the error
    // is null.
    const Json fonts = Json::parse(ToJson(FontsLoaderEx().CollectFonts(Convert(Board(cases[0].children)))));
    EXPECT_EQ(fonts[1], Json::parse(R"({"name": "Inter", "style": "Bold",
        "usages": [{"id": "b", "index": 3, "name": "b", "notifications": []}],
        "info": {"name": "Inter", "postScriptName": "Inter-Bold", "style": "Bold", "family": "Inter"},
        "error": null, "notifications": []})"));
}

// The node id ties the rendition to a layer; the scale sets the size expected of its file.
std::shared_ptr<xd::PngRendition> Png(const char *node, double scale) {
    auto png = std::make_shared<xd::PngRendition>();
    png->NodeId = node;
    png->Scale = scale;
    return png;
}

// The subfolder may be null, as it is for the preview entry.
Data Entry(xd::RenditionPtr rendition, const char *file, const char *subfolder, bool asset = true) {
    Data entry;
    entry.Asset = asset;
    entry.Rendition = std::move(rendition);
    entry.RequiredFileName = file;
    entry.RequiredSubfolder = subfolder;
    entry.NameFormat = "%@";
    entry.Platform = "ios";
    entry.AssetName = QString(file).section('.', 0, 0);
    return entry;
}

// Three layers are marked for export, but only two have files in the plan, so two assets are
// expected. They follow the order of the layers, group before icon, although the plan names the
// icon first. Within an asset the files keep the plan's order.
TEST(CollectorsTest, AssetsDescribeEveryFileOfEveryExportedLayer) {
    // Less the board's corner at (100, 100), this is left 10, top 30, right 50, bottom 50.
    Json icon = Shape("icon", Solid(0xFF000000), Bounds(110, 130, 40, 20));
    icon["markedForExport"] = true;
    Json group = Group("group", Json::array({icon}));
    group["markedForExport"] = true;
    // Marked, but no entry of the plan names it, so it must not show up among the assets.
    Json orphan = Shape("orphan", Solid(0xFF000000));
    orphan["markedForExport"] = true;
    const Document document = Convert(Board(Json::array({group, orphan})));
    // No scale is set on this one, and its file is expected to be written with scale 1.
    auto svg = std::make_shared<xd::SvgRendition>();
    svg->NodeId = "group";
    const std::vector<Data> plan{
        Entry(Png("board", 1), "preview.png", nullptr, false), // not an asset entry, even for a marked node
        Entry(Png("icon", 1), "icon.png", "ios"),
        Entry(svg, "group.svg", "web"),
        Entry(Png("icon", 2), "icon@2x.png", "ios"),
        Entry(Png("ICON", 3), "other.png", "ios"), // identifiers compare exactly
        Entry(Png("icon", 3), "icon@3x.png", "ios"),
    };
    const Json assets = Json::parse(ToJson(AssetsBoundsLoader().Collect(document, plan)));
    // An assertion and not an expectation, because the code below indexes both entries.
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0]["name"], "group");
    // With a single file, that file is the default.
    EXPECT_EQ(assets[0]["default"], assets[0]["files"][0]);
    // The group lies at (0, 0), outside the board, so its edges come out negative: 0 - 100 is -100
    // and 10 - 100 is -90. They are not clipped to the board.
    EXPECT_EQ(assets[0]["files"][0],
              Json::parse(R"({"fileName": "group.svg", "directory": "/web", "nameFormat": "%@",
        "type": "svg", "scale": 1, "platform": "ios", "size": {"width": 10, "height": 10},
        "bounds": {"left": -100, "top": -100, "right": -90, "bottom": -90}})"));

    const Json &asset = assets[1];
    EXPECT_EQ(asset["name"], "icon");
    ASSERT_EQ(asset["files"].size(), 3u);
    // Of the files at scales 1, 2 and 3, the default is the one at scale 2.
    EXPECT_EQ(asset["default"], asset["files"][1]);
    // 40 x 20 at left 10, top 30: at scale 2 it measures 80 x 40 about the same centre.
    EXPECT_EQ(asset["files"][1],
              Json::parse(R"({"fileName": "icon@2x.png", "directory": "/ios", "nameFormat": "%@",
        "type": "png", "scale": 2, "platform": "ios", "size": {"width": 80, "height": 40},
        "bounds": {"left": -10, "top": 20, "right": 70, "bottom": 60}})"));
    // The asset's own bounds stay at scale 1: 10 + 40 gives right 50, and 30 + 20 gives bottom 50.
    EXPECT_EQ(asset["bounds"], Json::parse(R"({"left": 10, "top": 30, "right": 50, "bottom": 50})"));
    EXPECT_EQ(asset["artboardBounds"], asset["bounds"]);
    // This member carries the id of the exported layer, not "board", just as the bounds above are
    // the layer's.
    EXPECT_EQ(asset["artboardId"], "icon");
    const Json current = Json::parse(R"({"id": "icon", "index": 3, "name": "icon"})");
    EXPECT_EQ(asset["assetLayer"], current);
    EXPECT_EQ(asset["currentLayer"], current);
    // The path runs from the artboard down to the layer and includes both ends.
    EXPECT_EQ(asset["assetPath"], Json::parse(R"([{"id": "board", "index": 1, "name": "Board"},
        {"id": "group", "index": 2, "name": "group"}, {"id": "icon", "index": 3, "name": "icon"}])"));
    // Holds the layer alone, without the group around it.
    EXPECT_EQ(asset["layersCombination"], Json::array({current}));

    // An asset needs both a layer and a planned file, so either side being empty gives an empty
    // array.
    EXPECT_EQ(ToJson(AssetsBoundsLoader().Collect(document, {})), "[]");
    EXPECT_EQ(ToJson(AssetsBoundsLoader().Collect(Document{}, plan)), "[]");
}

// Goes through the protocol reader, so that absent and null members reach the collector the way a
// reply would bring them.
xd::Interactions ReadInteractions(const char *reply) {
    return xd::ProtocolJson::ReadReply<xd::GetInteractionsResponse>(reply).Interactions;
}

// Six triggers give three items. Only the first interaction of a trigger counts, so "ignored" is
// not written. The last three are dropped: "Board" is not the artboard's id "board", "other" is
// another artboard, and the final one has no interactions.
TEST(CollectorsTest, FlowDescribesTheTriggersOfTheArtboard) {
    // The layer is "Button" while the trigger says "button". It is still found, since the expected
    // item has the group's bounds and not zeros.
    const Document document = Convert(Board(Json::array({Group("Button", Json::array(), nullptr)})));
    const xd::Interactions interactions = ReadInteractions(R"({"interactions": {"triggers": [
        {"containingArtboardId": "board", "triggerNodeId": "button",
         "interactions": [{"destination": "details", "transition": {"type": "dissolve", "duration": 0.3, "easing": "ease-out"}},
                          {"destination": "ignored"}]},
        {"containingArtboardId": "board", "triggerNodeId": "nowhere",
         "interactions": [{"destination": "previous-artboard"}]},
        {"containingArtboardId": "board", "interactions": [{"transition": {"duration": 2}}]},
        {"containingArtboardId": "Board", "triggerNodeId": "button", "interactions": [{"destination": "x"}]},
        {"containingArtboardId": "other", "triggerNodeId": "button", "interactions": [{"destination": "x"}]},
        {"containingArtboardId": "board", "triggerNodeId": "button", "interactions": []}]}})");
    const Json flow = Json::parse(ToJson(FlowLoader().Map(document, interactions)));
    const Json zero = Json::parse(R"({"top": 0, "left": 0, "bottom": 0, "right": 0})");
    // A trigger whose node is not in the document keeps its id but gets zero bounds, and one
    // without a node is written as "<unknown>". Both "previous-artboard" and a missing destination
    // become "back". A missing type, duration or easing reads as none, 0 and linear.
    EXPECT_EQ(flow, Json::parse(R"([
        {"layerId": "button", "artboardId": "details", "type": "dissolve", "duration": 0.3, "easing": "ease-out",
         "bounds": {"top": -100, "left": -100, "bottom": -90, "right": -90}},
        {"layerId": "nowhere", "artboardId": "back", "type": "none", "duration": 0, "easing": "linear",
         "bounds": {"top": 0, "left": 0, "bottom": 0, "right": 0}},
        {"layerId": "<unknown>", "artboardId": "back", "type": "none", "duration": 2, "easing": "linear",
         "bounds": {"top": 0, "left": 0, "bottom": 0, "right": 0}}])"));
}

// The interactions may be absent at either level, as a missing member, as null or as an empty
// list. Each form has to end in an empty array without an exception.
TEST(CollectorsTest, MissingInteractionsGiveAnEmptyFlow) {
    const Document document = Convert(Board(Json::array()));
    for (const char *reply :
         {R"({})", R"({"interactions": null})", R"({"interactions": {}})",
          R"({"interactions": {"triggers": null}})", R"({"interactions": {"triggers": []}})"}) {
        EXPECT_EQ(ToJson(FlowLoader().Map(document, ReadInteractions(reply))), "[]") << reply;
    }
    EXPECT_EQ(ToJson(FlowLoader().Map(Document{}, xd::Interactions{})), "[]");
}

} // namespace
} // namespace brivan::bundle
