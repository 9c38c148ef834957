/*
 * Pins down the JSON that the writer gives for the bundle's records, from key casing and number
 * forms to which members are written when unset. Where the exact characters matter the text itself
 * is compared; elsewhere it is parsed again and only the content counts. Most records are
 * default-constructed, so their key sets show what is written without a value, and optional
 * members are filled in first where their keys are wanted. Renaming a member in the model changes
 * its key and fails the tests here.
 */
#include "BundleTestSupport.h"

#include "model/AssetsBounds.h"
#include "model/ColorJson.h"
#include "model/Document.h"
#include "model/Flow.h"
#include "model/Fonts.h"
#include "model/Palette.h"
#include "json/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brivan::bundle {
namespace {

using namespace photoshop;
using test::Json;
using test::Keys;

// A leading run of capitals is lowered, except that its last capital stays when a small letter
// follows, as it begins the next word: "URLValue" gives "urlValue" and "XYz" gives "xYz". A digit
// does not begin a word, so "AB1" gives "ab1". A single leading capital is lowered too, and
// capitals after the first small letter are left alone, as in "boundsWithFX".
TEST(JsonWriterTest, NamesAreCamelCased) {
    const std::pair<const char *, const char *> cases[] = {
        {"GlobalLight", "globalLight"},
        {"Xx", "xx"},
        {"ID", "id"},
        {"Id", "id"},
        {"boundsWithFX", "boundsWithFX"},
        {"frameFXMulti", "frameFXMulti"},
        {"w", "w"},
        {"URLValue", "urlValue"},
        {"XYz", "xYz"},
        {"AB1", "ab1"},
        {"A", "a"},
        {"", ""},
        {"InterfaceIconFrameDimmed", "interfaceIconFrameDimmed"},
    };
    for (const auto &[declared, written] : cases) {
        EXPECT_EQ(CamelCase(declared), written) << declared;
        // The key comes with its quotes and colon, ready to stand before a value: "ID" gives "id":
        // in full.
        EXPECT_EQ(JsonName(declared).Key(), "\"" + std::string(written) + "\":") << declared;
    }
}

// Uses the writer directly to see the bare number, without the brackets of an array around it.
std::string Written(double value) {
    std::string text;
    JsonWriter(text).Double(value);
    return text;
}

// Whole doubles keep a decimal part, so 375 is written as 375.0, and fractions get enough digits
// to read back as the same double. JSON has no form for NaN or infinity, so both become null.
TEST(JsonWriterTest, NumbersReadBackUnchanged) {
    const std::pair<double, const char *> cases[] = {
        {375, "375.0"},
        {-4.84375, "-4.84375"},
        {500.0 / 667, "0.7496251874062968"},
        {1.33, "1.33"},
        {0.1, "0.1"},
        {1e21, "1e+21"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto &[value, text] : cases) {
        EXPECT_EQ(Written(value), text) << text;
    }
    // The smallest 64-bit value is spelled as a subtraction because 9223372036854775808 does not
    // fit the signed type before the minus is applied.
    EXPECT_EQ(ToJson(std::vector<std::int64_t>{-9223372036854775807 - 1, 0}), "[-9223372036854775808,0]");
    // The largest unsigned 32-bit value; passing it through a signed 32-bit type would turn it
    // into -1.
    EXPECT_EQ(ToJson(std::vector<std::uint32_t>{4294967295u}), "[4294967295]");
    // A vector of bool hands out proxy objects and not real bools, and these must still be written
    // as true and false.
    EXPECT_EQ(ToJson(std::vector<bool>{true, false}), "[true,false]");
}

// A null QString is written as null and an empty one as a pair of quotes, so the two stay
// distinct. Quotes, backslashes and control characters are escaped, while the slash and non-ASCII
// letters go out as they are. Half of a surrogate pair has no UTF-8 form and becomes the
// replacement character, bytes EF BF BD.
TEST(JsonWriterTest, TextsAreEscapedUtf8) {
    const std::pair<QString, const char *> cases[] = {
        {QString(), "null"},
        {QString(""), R"("")"},
        {QString("say \"hi\" \\ /"), R"("say \"hi\" \\ /")"},
        {QString("a\nb\tc\x01"), R"("a\nb\tc\u0001")"},
        {QString::fromUtf8("café ☕ 🎨"), "\"café ☕ 🎨\""},
        {QString(QChar(0xD800)) + "x", "\"\xEF\xBF\xBDx\""},
    };
    for (const auto &[value, text] : cases) {
        std::string out;
        JsonWriter(out).String(value);
        EXPECT_EQ(out, text) << text;
        // The parser rejects malformed UTF-8 and raw control characters, so this checks the
        // escaping independently of the expected text.
        EXPECT_NO_THROW(Json::parse(out)) << text;
    }
}

// The written keys of a record.
template <typename T> std::set<std::string> KeysOf(const T &value) {
    // Only the outermost keys are collected, as a set, so neither their order nor the keys of
    // nested records are compared.
    return Keys(Json::parse(ToJson(value)));
}

using Names = std::set<std::string>;

// Each row pairs the keys a record really writes with the keys expected of it. The sets must be
// equal, so an extra key fails as surely as a missing one.
TEST(JsonWriterTest, EveryRecordWritesItsMembersUnderTheirNames) {
    TextLayer text;
    // These four members are left out of a layer while unset, so they are filled in here to make
    // their keys appear.
    text.BoundsWithFx = Bounds{};
    text.Fill = std::make_unique<SolidFill>();
    text.LayerEffects.emplace();
    text.BlendOptions.emplace();
    EffectsCollection effects;
    // An effects collection without any effect writes an empty object, as a row below shows, so
    // each of the four is set.
    effects.FrameFx = std::make_unique<SolidColorFrame>();
    effects.FrameFxMulti.emplace();
    effects.DropShadow.emplace();
    effects.DropShadowMulti.emplace();
    PathComponentOrigin origin;
    origin.Radii.emplace();
    Path path;
    // Creating an empty list is enough to bring out the key; a default Path writes only its bounds
    // and default fill.
    path.PathComponents.emplace();
    // Fill opacity and mode are left out when unset, so this one is given all three values.
    BlendOptions blend{PercentUnit(1), PercentUnit(2), QString("normal")};
    bundle::Document document;

    // Keys shared by the layer kinds. The generator settings and the parent are among them even on
    // a default layer.
    const Names layer{
        "id", "index", "type", "name", "bounds", "size", "visible", "clipped", "generatorSettings", "parent"};
    // Copies the common keys and adds the optional ones, so a new common key needs adding in one
    // place only.
    const Names withAll = [&] {
        Names names = layer;
        names.insert({"boundsWithFX", "fill", "layerEffects", "blendOptions"});
        return names;
    }();
    // The rows are written out while this table is being built, so the records above have to be
    // filled in before it.
    const std::pair<Names, Names> cases[] = {
        {KeysOf(document),
         {"version", "timestamp", "count", "id", "file", "bounds", "mode", "depth", "resolution", "profile",
          "globalLight", "layers", "artboardName", "artboardLayerId", "fileHash", "generatorSettings"}},
        {KeysOf(GlobalLight{}), {"angle", "altitude"}},
        {KeysOf(Bounds{}), {"top", "left", "bottom", "right"}},
        {KeysOf(Size{}), {"width", "height"}},
        {KeysOf(Offset{}), {"horizontal", "vertical"}},
        {KeysOf(XywhBounds{}), {"x", "y", "w", "h"}},
        {KeysOf(Point{}), {"x", "y"}},
        {KeysOf(PercentUnit{}), {"value", "units"}},
        {KeysOf(UnitsBounds<PointsUnit>{}), {"top", "left", "bottom", "right"}},
        {KeysOf(UnitsOffset<PercentUnit>{}), {"horizontal", "vertical"}},
        {KeysOf(common::Color{}), {"red", "green", "blue"}},
        {KeysOf(LayerRef{}), {"id", "index", "name"}},
        {KeysOf(Layer{}), layer},
        {KeysOf(text),
         [&] {
             // A text layer writes its text as well, on top of the common and the optional keys.
             Names names = withAll;
             names.insert("text");
             return names;
         }()},
        {KeysOf(LayerSection{}),
         [&] {
             // The list of children is written even when the section has none.
             Names names = layer;
             names.insert("layers");
             return names;
         }()},
        {KeysOf(ShapeLayer{}), layer},
        {KeysOf(blend), {"opacity", "fillOpacity", "mode"}},
        {KeysOf(SolidFill{}), {"class", "enabled", "color"}},
        {KeysOf(GradientFill{}),
         {"class", "enabled", "dither", "type", "angle", "scale", "gradient", "reverse", "align", "offset",
          "present", "showInDialog", "mode", "clipped"}},
        {KeysOf(PatternFill{}), {"class", "enabled", "align", "phase", "pattern"}},
        {KeysOf(Pattern{}), {"name", "id"}},
        {KeysOf(GradientFillDetails{}),
         {"name", "gradientForm", "interfaceIconFrameDimmed", "colors", "transparency"}},
        {KeysOf(ColorStop{}), {"location", "midpoint", "color", "type"}},
        {KeysOf(OpacityStop{}), {"location", "midpoint", "opacity"}},
        {KeysOf(effects), {"frameFX", "frameFXMulti", "dropShadow", "dropShadowMulti"}},
        {KeysOf(EffectsCollection{}), {}},
        {KeysOf(SolidColorFrame{}),
         {"enabled", "opacity", "style", "paintType", "size", "overprint", "mode", "color"}},
        {KeysOf(GradientFrame{}),
         {"enabled", "opacity", "style", "paintType", "size", "overprint", "mode", "type", "angle", "scale",
          "gradient", "align", "offset"}},
        {KeysOf(DropShadowFx{}),
         {"enabled", "opacity", "color", "useGlobalAngle", "distance", "blur", "localLightingAngle"}},
        {KeysOf(path), {"pathComponents", "bounds", "defaultFill"}},
        {KeysOf(Path{}), {"bounds", "defaultFill"}},
        {KeysOf(PathComponent{}), {"shapeOperation", "subpathListKey", "origin"}},
        {KeysOf(origin), {"radii", "type", "bounds"}},
        {KeysOf(SubpathPoint{}), {"anchor", "forward", "backward", "smooth"}},
        {KeysOf(LayerText{}),
         {"textKey", "transform", "textClickPoint", "boundingBox", "bounds", "textShape", "textStyleRange",
          "paragraphStyleRange", "textGridding", "antiAlias"}},
        {KeysOf(TextTransformation{}), {"xx", "yy", "xy", "yx", "tx", "ty"}},
        {KeysOf(TextShape{}),
         {"char", "orientation", "transform", "rowCount", "columnCount", "rowMajorOrder", "rowGutter",
          "columnGutter", "spacing", "frameBaselineAlignment", "firstBaselineMinimum", "base"}},
        {KeysOf(TextStyleRange{}), {"from", "to", "textStyle"}},
        {KeysOf(TextStyle{}),
         {"fontName",
          "fontStyleName",
          "size",
          "fill",
          "color",
          "leading",
          "tracking",
          "syntheticItalic",
          "syntheticBold",
          "underline",
          "markYDistFromBaseline",
          "digitSet",
          "impliedBaselineShift",
          "impliedFontSize",
          "japaneseAlternate",
          "baselineDirection",
          "strikethrough",
          "baseline",
          "fontCaps",
          "fontPostScriptName",
          "fontTechnology"}},
        {KeysOf(ParagraphStyleRange{}), {"from", "to", "paragraphStyle"}},
        {KeysOf(ParagraphStyle{}),
         {"align", "firstLineIndent", "startIndent", "endIndent", "spaceBefore", "spaceAfter",
          "impliedFirstLineIndent", "impliedEndIndent", "impliedSpaceBefore", "impliedSpaceAfter"}},
        {KeysOf(PalletteColor{}), {"hex", "color", "name", "usages"}},
        {KeysOf(FontReference{}), {"name", "style", "usages", "info", "error", "notifications"}},
        {KeysOf(FontInfo{}), {"name", "postScriptName", "style", "family"}},
        {KeysOf(FontLayerRef{}), {"id", "index", "name", "notifications"}},
        {KeysOf(FontRefError{}), {"text"}},
        {KeysOf(FontRefNotification{}), {"text"}},
        {KeysOf(AssetReference{}),
         {"name", "files", "default", "bounds", "artboardBounds", "artboardId", "assetLayer", "currentLayer",
          "assetPath", "layersCombination"}},
        {KeysOf(FileDefinition{}),
         {"fileName", "directory", "nameFormat", "type", "scale", "platform", "size", "bounds"}},
        {KeysOf(FlowItem{}), {"layerId", "artboardId", "type", "duration", "easing", "bounds"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The records are not named in the table, so the row number is what leads from a failure
        // to its row.
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
    }
}

// A value is written as its enumerator's name with the first letter lowered: LayerSection gives
// "layerSection". The whole array is compared, so one wrong name shows up together with its
// neighbours.
TEST(JsonWriterTest, EnumerationsAreWrittenAsCamelCaseNames) {
    const std::pair<std::string, const char *> cases[] = {
        {ToJson(std::vector{LayerType::Layer, LayerType::ShapeLayer, LayerType::LayerSection,
                            LayerType::TextLayer, LayerType::AdjustmentLayer, LayerType::BackgroundLayer}),
         R"(["layer","shapeLayer","layerSection","textLayer","adjustmentLayer","backgroundLayer"])"},
        {ToJson(std::vector{FillType::GradientLayer, FillType::SolidColorLayer, FillType::PatternLayer}),
         R"(["gradientLayer","solidColorLayer","patternLayer"])"},
        {ToJson(std::vector{GradientType::Linear, GradientType::Diamond, GradientType::Reflected,
                            GradientType::Angle, GradientType::Radial}),
         R"(["linear","diamond","reflected","angle","radial"])"},
        {ToJson(std::vector{FrameStyle::OutsetFrame, FrameStyle::CenteredFrame, FrameStyle::InsetFrame}),
         R"(["outsetFrame","centeredFrame","insetFrame"])"},
        {ToJson(std::vector{FrameType::Pattern, FrameType::GradientFill, FrameType::SolidColor}),
         R"(["pattern","gradientFill","solidColor"])"},
        {ToJson(std::vector{BlendingMode::Multiply, BlendingMode::Overlay, BlendingMode::Screen,
                            BlendingMode::LinearDodge}),
         R"(["multiply","overlay","screen","linearDodge"])"},
    };
    for (const auto &[written, expected] : cases) {
        EXPECT_EQ(written, expected);
    }
    // A value that matches none of the six layer types has no name to write, so it throws and no
    // made-up text gets into a bundle.
    EXPECT_THROW(ToJson(std::vector{static_cast<LayerType>(6)}), std::invalid_argument);
}

TEST(JsonWriterTest, AbsentMembersAreNullOrLeftOut) {
    // Left out: a layer's optional parts and a blend option's fill opacity and mode; null: the rest.
    TextLayer text;
    // A text layer with nothing set, not even a parent.
    const Json layer = Json::parse(ToJson(text));
    for (const char *key :
         {"boundsWithFX", "fill", "layerEffects", "blendOptions", "markedForExport", "artboard"}) {
        // Checked with contains because a key holding null would count as present, and these have
        // to be missing altogether.
        EXPECT_FALSE(layer.contains(key)) << key;
    }
    // Unlike the keys above, the parent is written even when there is none, as null.
    EXPECT_TRUE(layer["parent"].is_null());
    EXPECT_TRUE(layer["text"]["textGridding"].is_null());
    // Within one record the two treatments meet: an unset opacity is null, while fill opacity and
    // mode disappear.
    EXPECT_EQ(Json::parse(ToJson(BlendOptions{})), Json::parse(R"({"opacity": null})"));
    EXPECT_FALSE(Json::parse(ToJson(bundle::Document{})).contains("selection"));
    // Compared as text, so the order of the members counts here: name before id.
    EXPECT_EQ(ToJson(Pattern{QString("dots"), QString("p-1")}), R"({"name":"dots","id":"p-1"})");
}

// A parent link shows its owner's values at the time of writing, not at the time of linking. The
// owner therefore has to outlive the link and stay where it is in memory.
TEST(JsonWriterTest, ParentsReadThroughToTheFinalValuesOfEveryAncestor) {
    ArtboardLayer artboard;
    auto group = std::make_unique<LayerSection>();
    auto child = std::make_unique<ShapeLayer>();
    // Linked while both layers are still blank. A link that copied the values would later write a
    // null id and not "board".
    group->Parent.emplace(artboard);
    child->Parent.emplace(*group);
    // Set after the parents were linked: a parent shows the owner's values when it is written.
    artboard.Id = "board";
    artboard.Index = 1;
    group->Id = "group";
    group->Name = "Group";
    group->Index = 2;
    // Written before the child is handed over, since the pointer is empty after the move below.
    const std::string written = ToJson(*child);
    // Moving the unique_ptr changes who owns the layer but not its address, so links made to it
    // earlier still hold.
    group->Layers.push_back(std::move(child));
    artboard.Layers.push_back(std::move(group));
    // Each ancestor is written with its own parent, id, name and index, and without its layers.
    // The chain goes from the group to the artboard and ends there with a null parent; the
    // artboard's name is null because none was set.
    EXPECT_EQ(Json::parse(written)["parent"],
              Json::parse(R"({"parent": {"parent": null, "id": "board", "name": null, "index": 1},
                              "id": "group", "name": "Group", "index": 2})"));
}

} // namespace
} // namespace brivan::bundle
