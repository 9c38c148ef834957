/*
 * Builds small artboard trees, converts them to layer documents and compares the result with
 * expected JSON: numbering, bounds, visibility, fills, rounded paths and text. The input is put
 * together as JSON by Node, Board, Text, Range and Styles, read into an xd tree by ReadArtboard,
 * converted, written with ToJson and parsed again, so the checks see the document as it is
 * written. Convert does this with a new converter per call; one test keeps a single converter for
 * two artboards instead, to show that numbering and origin do not carry over. The depth test links
 * xd containers by hand and does not go through the reader. Trees that cannot be mapped must throw
 * ConversionException with an exact message.
 */
#include "BundleTestSupport.h"

#include "conversion/ArtboardConverter.h"
#include "conversion/ConversionException.h"
#include "json/JsonWriter.h"

#include <gtest/gtest.h>

namespace brivan::bundle {
namespace {

using test::Json;
using test::ReadArtboard;

Json Bounds(double x, double y, double w, double h) {
    return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// A null subType leaves the key out altogether, as the artboard nodes here need. There is no
// "visible" key either, so a test that cares about it adds it. The visual bounds equal the plain
// ones.
Json Node(const char *id, const char *type, const char *subType, Json bounds) {
    Json node{{"id", id},     {"type", type},     {"name", std::string("Name of ") + id},
              {"opacity", 1}, {"bounds", bounds}, {"visualBounds", bounds}};
    if (subType) {
        node["subType"] = subType;
    }
    return node;
}

// The default origin (100, 50) is not zero on purpose of the checks: a child at (110, 60) must
// come out at (10, 10), so a conversion that forgot to subtract the origin would show.
Json Board(Json children, Json bounds = Bounds(100, 50, 300, 200)) {
    Json board = Node("board", "artboard", nullptr, bounds);
    board["children"] = std::move(children);
    return board;
}

// The layer document of an artboard, as written.
Json Convert(const Json &artboard) {
    // A new converter for each call makes the numbering start at 1 every time, which the index
    // checks below count on.
    return Json::parse(
        ToJson(ArtboardConverter().ConvertXdArtboardToBrivanDocument(*ReadArtboard(artboard))));
}

TEST(ArtboardConverterTest, HeaderDescribesTheArtboard) {
    const Json document = Convert(Board(Json::array()));
    // The timestamp changes from run to run, so it only has to lie above a lower bound and is then
    // taken out before the exact comparison.
    EXPECT_GT(document["timestamp"].get<std::int64_t>(), 1700000000);
    Json header = document;
    header.erase("timestamp");
    // The layers are checked one value at a time further down; without them the rest of the header
    // can be compared as a whole, so an unexpected extra key fails too.
    header.erase("layers");
    EXPECT_EQ(header, Json::parse(R"({"version": "1.5.0", "count": 1, "id": "board", "file": "foo.xd",
        "bounds": {"top": 0, "left": 0, "bottom": 200, "right": 300}, "mode": "RGBColor", "depth": 8,
        "resolution": 72, "profile": "sRGB IEC61966-2.1", "globalLight": {"angle": 90, "altitude": 30},
        "artboardName": "Name of board", "artboardLayerId": "board",
        "fileHash": "d41d8cd98f00b204e9800998ecf8427e", "generatorSettings": false})"));
    // The artboard is itself the single outermost layer. It takes index 1, has no parent, and its
    // 300 by 200 bounds are moved from (100, 50) to (0, 0).
    const Json &board = document["layers"][0];
    EXPECT_EQ(board["layers"], Json::array());
    EXPECT_TRUE(board["parent"].is_null());
    EXPECT_EQ(board["type"], "layerSection");
    EXPECT_EQ(board["index"], 1);
    EXPECT_EQ(board["bounds"], Json::parse(R"({"top": 0, "left": 0, "bottom": 200, "right": 300})"));
    // Opacity is written in percent, so the node's 1 becomes 100.
    EXPECT_EQ(board["blendOptions"], Json::parse(R"({"opacity": {"value": 100, "units": "percentUnit"},
                                                     "mode": "passThrough"})"));
}

TEST(ArtboardConverterTest, LayersAreNumberedDepthFirstAndRelativeToTheArtboard) {
    Json group = Node("group", "container", "group", Bounds(110, 60, 100, 100));
    group["children"] = Json::array({Node("first", "shape", "ellipse", Bounds(110, 60, 10, 20)),
                                     Node("second", "shape", "path", Bounds(120, 70, 5, 5))});
    // Numbers are given to a parent before its children and to a whole subtree before the next
    // sibling: board 1, group 2, first 3, second 4, after 5.
    const Json document =
        Convert(Board(Json::array({group, Node("after", "shape", "line", Bounds(90, 40, 5, 5))})));
    const Json &layers = document["layers"][0]["layers"];
    // The lines below index both layers, so the test has to stop here if one is absent.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]["index"], 2);
    EXPECT_EQ(layers[0]["type"], "layerSection");
    EXPECT_EQ(layers[1]["index"], 5);
    // A node left of and above the artboard keeps negative coordinates and is not clipped: 90 -
    // 100 = -10 and 40 - 50 = -10, with right and bottom 5 further on.
    EXPECT_EQ(layers[1]["bounds"], Json::parse(R"({"left": -10, "top": -10, "right": -5, "bottom": -5})"));
    const Json &first = layers[0]["layers"][0];
    EXPECT_EQ(first["index"], 3);
    EXPECT_EQ(layers[0]["layers"][1]["index"], 4);
    // Nested layers are measured from the artboard, not from their group. The group starts at
    // (110, 60) as well, so measuring from it would give 0 and 0 in place of 10 and 10.
    EXPECT_EQ(first["bounds"], Json::parse(R"({"left": 10, "top": 10, "right": 20, "bottom": 30})"));
    EXPECT_EQ(first["boundsWithFX"], first["bounds"]);
    EXPECT_EQ(first["size"], Json::parse(R"({"width": 10, "height": 20})"));
    EXPECT_EQ(first["type"], "shapeLayer");
    // The parent is written as a chain that goes up through every ancestor and ends with null at
    // the artboard.
    EXPECT_EQ(first["parent"], Json::parse(R"({"id": "group", "name": "Name of group", "index": 2,
        "parent": {"id": "board", "name": "Name of board", "index": 1, "parent": null}})"));
}

TEST(ArtboardConverterTest, VisibilityAndBlendOptionsFollowTheOpacity) {
    Json hidden = Node("hidden", "shape", "ellipse", Bounds(0, 0, 1, 1));
    // The "visible" flags contradict the opacity on purpose of this test: hidden says true with
    // opacity 0, faded says false with 0.5. The results below follow the opacity in both cases.
    hidden["opacity"] = 0;
    hidden["visible"] = true;
    Json faded = Node("faded", "shape", "ellipse", Bounds(0, 0, 1, 1));
    faded["opacity"] = 0.5;
    faded["visible"] = false;
    // The fill is enabled, but the top byte of its colour, the alpha, is 0. That is what yields a
    // fillOpacity of 0 below.
    faded["styles"] = Json{{"fill", Json{{"type", "solid"}, {"enabled", true}, {"color", 0}}}};
    Json disabled = Node("disabled", "shape", "ellipse", Bounds(0, 0, 1, 1));
    // 4278190080 is 0xFF000000, an opaque colour, so the fill can only be dropped because it is
    // not enabled.
    disabled["styles"] = Json{{"fill", Json{{"type", "solid"}, {"enabled", false}, {"color", 4278190080u}}}};
    Json emptyGroup = Node("group", "container", "group", Bounds(0, 0, 1, 1));
    emptyGroup["opacity"] = 0;
    Json board = Board(Json::array({hidden, faded, disabled, emptyGroup}));
    // 16777215 is 0x00FFFFFF: the three low bytes give 255 for red, green and blue, while the
    // alpha byte of 0 gives the artboard a fillOpacity of 0.
    board["styles"] = Json{{"fill", Json{{"type", "solid"}, {"enabled", true}, {"color", 16777215}}}};

    const Json document = Convert(board);
    const Json &artboard = document["layers"][0];
    const Json &layers = artboard["layers"];
    EXPECT_EQ(artboard["blendOptions"]["fillOpacity"],
              Json::parse(R"({"value": 0, "units": "percentUnit"})"));
    EXPECT_EQ(artboard["fill"]["color"], Json::parse(R"({"red": 255, "green": 255, "blue": 255})"));
    EXPECT_EQ(layers[0]["visible"], false);
    // A shape with opacity 0 is written without any blend options, unlike the group with opacity 0
    // further down.
    EXPECT_FALSE(layers[0].contains("blendOptions"));
    EXPECT_EQ(layers[1]["visible"], true);
    EXPECT_EQ(layers[1]["blendOptions"], Json::parse(R"({"opacity": {"value": 50, "units": "percentUnit"},
                                                         "fillOpacity": {"value": 0, "units": "percentUnit"}})"));
    EXPECT_FALSE(layers[2].contains("fill"));
    EXPECT_FALSE(layers[2]["blendOptions"].contains("fillOpacity"));
    // A group with opacity 0 keeps its blend options and its passThrough mode, but the opacity in
    // them is null. Its layers key is present and empty, although the node has no children key.
    EXPECT_EQ(layers[3]["blendOptions"], Json::parse(R"({"opacity": null, "mode": "passThrough"})"));
    EXPECT_EQ(layers[3]["layers"], Json::array());
}

TEST(ArtboardConverterTest, RoundedRectanglesKeepDesignCoordinatesInTheirPath) {
    Json rounded = Node("rounded", "shape", "rect", Bounds(110, 60, 40, 20));
    // Four different radii make the order visible. They are written as [2, 3, 4, 1], which is top
    // right, bottom right, bottom left, top left.
    rounded["cornerRadius"] = Json{{"tl", 1}, {"tr", 2}, {"br", 3}, {"bl", 4}};
    const Json square = Node("square", "shape", "rect", Bounds(110, 60, 40, 20));
    const Json layers = Convert(Board(Json::array({rounded, square})))["layers"][0]["layers"];
    EXPECT_EQ(layers[0]["path"],
              Json::parse(R"({"pathComponents": [{"shapeOperation": null, "subpathListKey": null,
        "origin": {"type": "roundedRect", "radii": [2, 3, 4, 1], "bounds": {"x": 110, "y": 60, "w": 40, "h": 20}}}],
        "bounds": {"x": 110, "y": 60, "w": 40, "h": 20}, "defaultFill": false})"));
    // The layer bounds are relative to the artboard (110 - 100 = 10, right edge 10 + 40 = 50),
    // while the path above keeps x 110 and y 60 as in the design.
    EXPECT_EQ(layers[0]["bounds"], Json::parse(R"({"left": 10, "top": 10, "right": 50, "bottom": 30})"));
    // A rectangle without corner radii gets no path at all, only its bounds.
    EXPECT_FALSE(layers[1].contains("path"));
    EXPECT_FALSE(layers[1].contains("layerEffects"));
}

TEST(ArtboardConverterTest, EveryConversionStartsAfresh) {
    ArtboardConverter converter;
    const auto first = ReadArtboard(Board(Json::array({Node("a", "shape", "path", Bounds(100, 50, 1, 1))})));
    const auto second = ReadArtboard(
        Board(Json::array({Node("b", "shape", "path", Bounds(0, 0, 1, 1))}), Bounds(0, 0, 10, 10)));
    // The result is dropped; this run only leaves the converter with a used counter and the origin
    // (100, 50). If either survived, the second artboard would not start at index 1, or its child
    // at (0, 0) would land at (-100, -50).
    converter.ConvertXdArtboardToBrivanDocument(*first);
    const Json layers = Json::parse(ToJson(converter.ConvertXdArtboardToBrivanDocument(*second)))["layers"];
    EXPECT_EQ(layers[0]["index"], 1);
    EXPECT_EQ(layers[0]["layers"][0]["index"], 2);
    EXPECT_EQ(layers[0]["layers"][0]["bounds"],
              Json::parse(R"({"left": 0, "top": 0, "right": 1, "bottom": 1})"));
}

TEST(ArtboardConverterTest, TreesItCannotMapFailWithTheNodeNamed) {
    const struct {
        Json artboard;
        const char *message;
    } cases[] = {
        {Board(Json::array({Node("inner", "artboard", nullptr, Bounds(0, 0, 1, 1))})),
         "Converting the node 'inner' is not implemented: only groups and shapes can lie inside an artboard"},
        {[] {
             Json text = Node("label", "shape", "text", Bounds(0, 0, 1, 1));
             // The first range is complete and the second holds one number, so the failure shows
             // that ranges after the first are checked as well.
             text["styleRanges"] =
                 Json::array({Json{{"range", Json::array({0, 3})}}, Json{{"range", Json::array({3})}}});
             return Board(Json::array({text}));
         }(),
         "A style range of the text 'label' holds fewer than two numbers"},
    };
    for (const auto &c : cases) {
        try {
            Convert(c.artboard);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test through the framework.
            ADD_FAILURE() << c.message;
        } catch (const ConversionException &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ArtboardConverterTest, DeepTreesStopAtTheReadersDepth) {
    auto board = std::make_shared<xd::Artboard>();
    xd::Container *parent = board.get();
    // The artboard is level 1, so the groups take the levels 2 to MaxNodeDepth + 1 and the last
    // one is the first level too many. Each id is its level, which is why the message names the
    // node '513' for a limit of 512.
    for (int depth = 2; depth <= xd::DocumentReader::MaxNodeDepth + 1; ++depth) {
        auto group = std::make_shared<xd::Container>();
        group->Type = xd::ChildType::Container;
        group->Id = QString::number(depth);
        // The raw pointer is taken before the move, which leaves group empty. The Children list
        // then owns the node and keeps the pointer valid.
        xd::Container *next = group.get();
        parent->Children.push_back(std::move(group));
        parent = next;
    }
    try {
        ArtboardConverter().ConvertXdArtboardToBrivanDocument(*board);
        ADD_FAILURE();
    } catch (const ConversionException &e) {
        EXPECT_STREQ(e.what(), "The node '513' lies more than 512 levels deep");
    }
    // One level less converts.
    static_cast<xd::Container &>(*board->Children[0]).Children.clear();
    // Emptying the first group released the whole chain below it, so the tree now holds the
    // artboard and the group '2'.
    EXPECT_NO_THROW(ArtboardConverter().ConvertXdArtboardToBrivanDocument(*board));
}

// A text node with the given text, style ranges and own text style.
Json Text(const char *id, const std::string &text, Json ranges, Json ownStyle) {
    // The position equals the default origin of Board, so the layer starts at (0, 0).
    Json node = Node(id, "shape", "text", Bounds(100, 50, 80, 20));
    node["text"] = text;
    node["styleRanges"] = std::move(ranges);
    node["styles"] = Json{{"textStyles", std::move(ownStyle)}};
    return node;
}

// A null fill leaves the key out of the range, which is not the same input as a fill that is
// present.
Json Range(int from, int to, Json textStyles, Json fill = nullptr) {
    Json range{{"range", Json::array({from, to})}, {"textStyles", std::move(textStyles)}};
    if (!fill.is_null()) {
        range["fill"] = std::move(fill);
    }
    return range;
}

// The PostScript name is joined from family and style, so "Inter" and "Bold" give "Inter-Bold".
Json Styles(double size, int lineSpacing, int charSpacing, const char *family = "Inter",
            const char *style = "Regular") {
    return Json{{"fontSize", size},           {"lineSpacing", lineSpacing},
                {"charSpacing", charSpacing}, {"fontFamily", family},
                {"fontStyle", style},         {"postscriptName", std::string(family) + "-" + style},
                {"align", "center"}};
}

TEST(ArtboardConverterTest, TextLayerCarriesRangesParagraphAndFixedGeometry) {
    // 4294901760 is 0xFFFF0000, which gives red 255, green 0, blue 0. The fill is not enabled, yet
    // the text range is expected to carry it with enabled true; a shape layer drops such a fill.
    const Json solid{{"type", "solid"}, {"enabled", false}, {"color", 4294901760u}};
    // Spacing of 0 in a range falls back to the text's own style: the first range gets leading 20
    // and tracking 5 from it, while the second keeps its own 18 and 30.
    const Json text = Text(
        "hello", "Hello",
        Json::array({Range(0, 2, Styles(14, 0, 0), solid), Range(2, 5, Styles(14, 18, 30, "Inter", "Bold"))}),
        Styles(12, 20, 5));
    const Json layer = Convert(Board(Json::array({text})))["layers"][0]["layers"][0];
    // The click point, bounding box and bounds inside "text" are constants that do not depend on
    // the node. The spacing in textShape is the first range's own charSpacing, 0 here, without the
    // fallback that turns its tracking into 5. The paragraph runs from 0 to 5, the length of
    // "Hello", and its alignment comes from the style.
    const Json expected = Json::parse(R"({
        "id": "hello", "index": 2, "type": "textLayer", "name": "Name of hello",
        "bounds": {"top": 0, "left": 0, "bottom": 20, "right": 80}, "size": {"width": 80, "height": 20},
        "visible": true, "clipped": false, "generatorSettings": false,
        "parent": {"id": "board", "name": "Name of board", "index": 1, "parent": null},
        "blendOptions": {"opacity": {"value": 100, "units": "percentUnit"}},
        "text": {
            "textKey": "Hello",
            "transform": {"xx": 1, "yy": 1, "xy": 0, "yx": 0, "tx": 0, "ty": 0},
            "textClickPoint": {"horizontal": {"value": 72.5781, "units": "percentUnit"},
                               "vertical": {"value": 8.00379, "units": "percentUnit"}},
            "boundingBox": {"top": {"value": -4.84375, "units": "pointsUnit"}, "left": {"value": -1.38037, "units": "pointsUnit"},
                            "bottom": {"value": 0, "units": "pointsUnit"}, "right": {"value": 0.541504, "units": "pointsUnit"}},
            "bounds": {"top": {"value": -6.11358, "units": "pointsUnit"}, "left": {"value": -2.03662, "units": "pointsUnit"},
                       "bottom": {"value": 1.36497, "units": "pointsUnit"}, "right": {"value": 2.21, "units": "pointsUnit"}},
            "textShape": [{"char": "paint", "orientation": "horizontal",
                "transform": {"xx": 1, "yy": 1, "xy": 0, "yx": 0, "tx": 0, "ty": 0},
                "rowCount": 1, "columnCount": 1, "rowMajorOrder": true,
                "rowGutter": {"value": 0, "units": "pointsUnit"}, "columnGutter": {"value": 0, "units": "pointsUnit"},
                "spacing": {"value": 0, "units": "pointsUnit"}, "frameBaselineAlignment": "alignByAscent",
                "firstBaselineMinimum": {"value": 0, "units": "pointsUnit"}, "base": {"horizontal": 0, "vertical": 0}}],
            "textStyleRange": [
                {"from": 0, "to": 2, "textStyle": {"fontName": "Inter", "fontStyleName": "Regular",
                    "size": {"value": 14, "units": "pointsUnit"},
                    "fill": {"class": "solidColorLayer", "enabled": true, "color": {"red": 255, "green": 0, "blue": 0}},
                    "color": {"red": 255, "green": 0, "blue": 0}, "leading": {"value": 20, "units": "pointsUnit"},
                    "tracking": 5, "syntheticItalic": false, "syntheticBold": false, "underline": null,
                    "markYDistFromBaseline": null, "digitSet": null, "impliedBaselineShift": null,
                    "impliedFontSize": null, "japaneseAlternate": null, "baselineDirection": null,
                    "strikethrough": null, "baseline": null, "fontCaps": null,
                    "fontPostScriptName": "Inter-Regular", "fontTechnology": 0}},
                {"from": 2, "to": 5, "textStyle": {"fontName": "Inter", "fontStyleName": "Bold",
                    "size": {"value": 14, "units": "pointsUnit"}, "fill": null, "color": null,
                    "leading": {"value": 18, "units": "pointsUnit"},
                    "tracking": 30, "syntheticItalic": false, "syntheticBold": false, "underline": null,
                    "markYDistFromBaseline": null, "digitSet": null, "impliedBaselineShift": null,
                    "impliedFontSize": null, "japaneseAlternate": null, "baselineDirection": null,
                    "strikethrough": null, "baseline": null, "fontCaps": null,
                    "fontPostScriptName": "Inter-Bold", "fontTechnology": 0}}],
            "paragraphStyleRange": [{"from": 0, "to": 5, "paragraphStyle": {"align": "center",
                "firstLineIndent": null, "startIndent": null, "endIndent": null, "spaceBefore": null,
                "spaceAfter": null, "impliedFirstLineIndent": null, "impliedEndIndent": null,
                "impliedSpaceBefore": null, "impliedSpaceAfter": null}}],
            "textGridding": null, "antiAlias": null}})");
    EXPECT_EQ(layer, expected);
}

TEST(ArtboardConverterTest, TextEdgeCases) {
    const Json gradient{{"type", "linearGradient"}, {"enabled", true}, {"colorStops", Json::array()}};
    Json noRanges = Text("none", "Plain", Json::array(), Styles(10, 0, 0));
    // Lengths count UTF-16 units: the emoji takes two, the space one and "art" three, so the text
    // ends at 6.
    Json faded =
        Text("faded", "🎨 art", Json::array({Range(0, 6, Styles(10, 0, 7), gradient)}), Styles(10, 0, 0));
    faded["opacity"] = 0;
    Json withoutStyles = Text("bare", "ab", Json::array({Json{{"range", Json::array({0, 2})}}}), nullptr);
    // Takes the whole styles key away, so neither the range nor the text has a style to fall back
    // on.
    withoutStyles.erase("styles");
    Json otherCase = Node("cased", "shape", "Text", Bounds(100, 50, 1, 1)); // a shape record, sub-type Text
    const Json layers =
        Convert(Board(Json::array({noRanges, faded, withoutStyles, otherCase})))["layers"][0]["layers"];

    EXPECT_EQ(layers[0]["text"]["textStyleRange"], Json::array());
    EXPECT_EQ(layers[0]["text"]["textShape"][0]["spacing"]["value"], 0);
    // The paragraph end comes from the text, not from the ranges: "Plain" has 5 characters and no
    // range at all.
    EXPECT_EQ(layers[0]["text"]["paragraphStyleRange"][0]["to"], 5);

    EXPECT_EQ(layers[1]["visible"], false);
    EXPECT_FALSE(layers[1].contains("blendOptions"));
    EXPECT_EQ(layers[1]["text"]["paragraphStyleRange"][0]["to"], 6); // the emoji counts two
    EXPECT_EQ(layers[1]["text"]["textShape"][0]["spacing"]["value"], 7);
    // Only a solid fill gives a text range a colour; a gradient leaves both keys null, even when
    // enabled.
    EXPECT_TRUE(layers[1]["text"]["textStyleRange"][0]["textStyle"]["fill"].is_null());
    EXPECT_TRUE(layers[1]["text"]["textStyleRange"][0]["textStyle"]["color"].is_null());
    // Geometry is the same for every text whatever its size or position.
    EXPECT_EQ(layers[1]["text"]["bounds"], layers[0]["text"]["bounds"]);

    // With no style anywhere the values without a source become null, except the leading, which
    // becomes 0.
    const Json &bare = layers[2]["text"];
    EXPECT_TRUE(bare["paragraphStyleRange"][0]["paragraphStyle"]["align"].is_null());
    EXPECT_EQ(bare["textStyleRange"][0]["textStyle"]["leading"]["value"], 0);
    EXPECT_TRUE(bare["textStyleRange"][0]["textStyle"]["fontName"].is_null());

    // The sub-type "Text" still gives a text layer, but the record has no text to offer, so the
    // key is null and the paragraph ends at 0.
    EXPECT_EQ(layers[3]["type"], "textLayer");
    EXPECT_EQ(layers[3]["text"]["textKey"], nullptr);
    EXPECT_EQ(layers[3]["text"]["paragraphStyleRange"][0]["to"], 0);
}

} // namespace
} // namespace brivan::bundle
