/*
 * Checks how design fills, strokes, shadows and opacities turn into their document form. The
 * helpers send literal JSON through the real document reader, run the conversion, write the result
 * with the JSON writer and parse it again, so the tests compare finished JSON and not C++ objects.
 * A conversion that yields nothing comes back as a null Json. The last two tests skip this path
 * and call the percent functions directly, as their subject is rounding. Colours are single
 * integers with alpha in the top byte, then red, green and blue.
 */
#include "BundleTestSupport.h"

#include "conversion/StyleConversion.h"
#include "document/DocumentReader.h"
#include "json/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brivan::bundle {
namespace {

using test::Json;

// The fill conversion of a design fill given as JSON, written as the document writes it.
Json Fill(const char *designFill) {
    // The parsed fill is a temporary that is destroyed at the end of this statement, so the
    // converted fill must not point back into it.
    const auto fill = StyleConversion::MapFill(xd::DocumentReader::ReadFill(designFill).get());
    // A null Json stands for "not converted", which the tests tell apart with is_null().
    return fill ? Json::parse(ToJson(fill)) : Json();
}

// Builds an enabled gradient with no colour stops, for tests that look only at its direction or
// type.
Json Gradient(double x1, double y1, double x2, double y2, const char *type = "linearGradient") {
    return Fill(Json{{"type", type},
                     {"enabled", true},
                     {"x1", x1},
                     {"y1", y1},
                     {"x2", x2},
                     {"y2", y2},
                     {"colorStops", Json::array()}}
                    .dump()
                    .c_str());
}

TEST(StyleConversionTest, OnlyEnabledSolidAndGradientFillsConvert) {
    EXPECT_EQ(StyleConversion::MapFill(nullptr), nullptr);
    // The colour is complete and opaque, so the disabled flag alone must make the result null.
    EXPECT_TRUE(Fill(R"({"type": "solid", "enabled": false, "color": 4294901760})").is_null());
    EXPECT_TRUE(Fill(R"({"type": "linearGradient", "enabled": false})").is_null());
    // Being enabled is not enough: an image fill has no conversion here and gives null.
    EXPECT_TRUE(Fill(R"({"type": "image", "enabled": true})").is_null());
    // The alpha (0x80 here) is dropped.
    EXPECT_EQ(Fill(R"({"type": "solid", "enabled": true, "color": 2164195338})"),
              Json::parse(R"({"class": "solidColorLayer", "enabled": true,
                              "color": {"red": 255, "green": 0, "blue": 10}})"));
}

// The expected angle is atan2(-(y2 - y1), x2 - x1) in degrees. The vertical difference is negated
// because y grows downwards in the design: from (0, 0) to (1, 1) it is atan2(-1, 1), which is -45.
TEST(StyleConversionTest, GradientAnglesGrowCounterClockwiseOnTheDownwardAxis) {
    const struct {
        double x1, y1, x2, y2, angle;
    } cases[] = {
        {0, 0, 1, 0, 0},
        {0, 0, 0, 1, -90},
        {0, 1, 0, 0, 90},
        {0, 0, 1, 1, -45},
        {0.5, 0.5, 0.5, 1, -90},
        // Right to left: -(0 - 0) is -0, and atan2(-0, -1) is -180, not 180.
        {1, 0, 0, 0, -180},
    };
    for (const auto &c : cases) {
        const Json fill = Gradient(c.x1, c.y1, c.x2, c.y2);
        // The sign counts even for a half turn: 180 in place of -180 fails, though both name the
        // same direction.
        EXPECT_DOUBLE_EQ(fill["angle"]["value"].get<double>(), c.angle) << c.x1 << c.y1 << c.x2 << c.y2;
        EXPECT_EQ(fill["angle"]["units"], "angleUnit");
        EXPECT_EQ(fill["type"], "linear");
    }
    EXPECT_EQ(Gradient(0.5, 0.5, 0.5, 1, "radialGradient")["type"], "radial");
}

// Every stop appears once in each array, split into its colour and its alpha, and stays in input
// order: the third stop lands at 0 although it follows the one at 2048. The second colour is
// 0x8000FFFF, so it gives red 0, green 255, blue 255 and an opacity of 128 / 255, or 50 percent
// after rounding. The two arrays also differ in their midpoints, 10 and 50.
TEST(StyleConversionTest, GradientCarriesItsFixedMembersAndBothStopArrays) {
    // Positions times 4096 round to the even neighbour on a tie: 0.5 gives 0, 1.5 gives 2.
    const Json fill = Fill(R"({"type": "linearGradient", "enabled": true, "x1": 0, "y1": 0, "x2": 1, "y2": 0,
        "colorStops": [{"color": 4278190335, "position": 0},
                       {"color": 2147549183, "position": 0.5},
                       {"color": 16711680, "position": 0.0001220703125},
                       {"color": 4294967295, "position": 0.0003662109375}]})");
    const Json expected = Json::parse(R"({
        "class": "gradientLayer", "enabled": true, "dither": false, "type": "linear",
        "angle": {"value": 0, "units": "angleUnit"}, "scale": {"value": 100, "units": "percentUnit"},
        "reverse": false, "align": false,
        "offset": {"horizontal": {"value": 0, "units": "percentUnit"}, "vertical": {"value": 0, "units": "percentUnit"}},
        "present": true, "showInDialog": true, "mode": "normal", "clipped": true,
        "gradient": {"name": "", "gradientForm": "customStops", "interfaceIconFrameDimmed": 4096,
            "colors": [
                {"location": 0, "midpoint": 10, "type": "userStop", "color": {"red": 0, "green": 0, "blue": 255}},
                {"location": 2048, "midpoint": 10, "type": "userStop", "color": {"red": 0, "green": 255, "blue": 255}},
                {"location": 0, "midpoint": 10, "type": "userStop", "color": {"red": 255, "green": 0, "blue": 0}},
                {"location": 2, "midpoint": 10, "type": "userStop", "color": {"red": 255, "green": 255, "blue": 255}}],
            "transparency": [
                {"location": 0, "midpoint": 50, "opacity": {"value": 100, "units": "percentUnit"}},
                {"location": 2048, "midpoint": 50, "opacity": {"value": 50, "units": "percentUnit"}},
                {"location": 0, "midpoint": 50, "opacity": {"value": 0, "units": "percentUnit"}},
                {"location": 2, "midpoint": 50, "opacity": {"value": 100, "units": "percentUnit"}}]}})");
    // Whole objects are compared, so a member that is added, lost or renamed fails the test as
    // much as a wrong value.
    EXPECT_EQ(fill, expected);
}

// The effect conversion of design styles given as JSON.
Json Effects(const Json &styles) {
    // The type must stay "shape", because the cast below is unchecked. The node owns the styles
    // that are passed by reference, so it has to live until the conversion is done.
    const auto node = xd::DocumentReader::ReadNode(Json{{"type", "shape"}, {"styles", styles}}.dump());
    const auto effects = StyleConversion::MapLayerEffects(static_cast<const xd::Shape &>(*node).Styles);
    return effects ? Json::parse(ToJson(effects)) : Json();
}

// Unlike a disabled fill, a disabled stroke is still converted and carries its flag along. Joins,
// end caps and the miter limit are given but leave no trace in the result.
TEST(StyleConversionTest, StrokeBecomesASolidFrame) {
    const std::pair<const char *, const char *> positions[] = {
        {"center", "centeredFrame"}, {"inside", "insetFrame"}, {"outside", "outsetFrame"}};
    for (const auto &[position, style] : positions) {
        const Json effects = Effects(Json{{"stroke", Json{{"weight", 2},
                                                          {"color", 2164195338},
                                                          {"enabled", false},
                                                          {"position", position},
                                                          {"joins", "round"},
                                                          {"endCaps", "square"},
                                                          {"miterLimit", 9}}}});
        EXPECT_EQ(effects, Json::parse(R"({"frameFX": {"enabled": false,
            "opacity": {"value": 50, "units": "percentUnit"}, "style": ")" +
                                       std::string(style) + R"(", "paintType": "solidColor", "size": 2,
            "overprint": false, "mode": "multiply", "color": {"red": 255, "green": 0, "blue": 10}}})"))
            << position;
    }
    // Styles with a fill but neither stroke nor shadow give no effects object at all, not an empty
    // one.
    EXPECT_TRUE(Effects(Json{{"fill", Json{{"type", "solid"}, {"color", 0}}}}).is_null());
}

// The distance is the length of the offset and the angle is 180 - atan2(y, x) in degrees. For (0,
// 4) that is 180 - 90 = 90, and for (-4, 0) it is 180 - 180 = 0. An offset with fewer than two
// numbers gives 0 for both, where the formula would give 180 for (0, 0).
TEST(StyleConversionTest, ShadowDistanceAndAngleComeFromItsOffset) {
    // The length of an offset with both parts at -2^31, about 3.04e9, is itself beyond the 32-bit
    // range, so the distance has to be a floating-point value.
    const double far = std::sqrt(2.0 * 2147483648.0 * 2147483648.0);
    const struct {
        Json offset;
        double distance, angle;
    } cases[] = {
        {Json::array({3, 4}), 5, 180 - std::atan2(4, 3) * 180 / M_PI},
        {Json::array({0, 4}), 4, 90},
        {Json::array({4, 0}), 4, 180},
        {Json::array({-4, 0}), 4, 0},
        {Json::array({7}), 0, 0},
        {Json::array(), 0, 0},
        // Squares summed in 64 bits: in 32 the sum overflows and the distance is not a number.
        {Json::array({-2147483648LL, -2147483648LL}), far, 315},
        {Json::array({2147483647, 2147483647}), std::sqrt(2.0) * 2147483647, 135},
    };
    for (const auto &c : cases) {
        const Json shadow = Effects(Json{{"shadow", Json{{"enabled", true},
                                                         {"blur", 8},
                                                         {"offset", c.offset},
                                                         {"color", 1073741824}}}})["dropShadow"];
        SCOPED_TRACE(c.offset.dump());
        // Stops here when the distance is not a number, as get<double>() on a null would throw
        // instead of reporting a failed check.
        ASSERT_TRUE(shadow["distance"].is_number());
        EXPECT_DOUBLE_EQ(shadow["distance"].get<double>(), c.distance);
        // An absolute tolerance, since the angle goes through trigonometry and a relative one
        // would leave no room around the expected 0.
        EXPECT_NEAR(shadow["localLightingAngle"]["value"].get<double>(), c.angle, 1e-9);
        EXPECT_EQ(shadow["blur"], 8);
        EXPECT_EQ(shadow["useGlobalAngle"], false);
        EXPECT_EQ(shadow["enabled"], true);
        EXPECT_EQ(shadow["opacity"]["value"], 25); // alpha 0x40 = 64: 25.098 rounds to 25
        EXPECT_EQ(shadow["color"], Json::parse(R"({"red": 0, "green": 0, "blue": 0})"));
    }
}

TEST(StyleConversionTest, OpacityTimesOneHundredStaysInSinglePrecision) {
    // Each of these products lies on a tie in single precision and just off it in double, where the
    // rounding would give the other neighbour (1, 3, 5, 57).
    const std::pair<float, double> cases[] = {{0.015f, 2}, {0.025f, 2}, {0.045f, 4}, {0.575f, 58},
                                              {0.5f, 50},  {1.0f, 100}, {0.004f, 0}, {0.333f, 33}};
    // For 0.015f the single-precision product is exactly 1.5 and the tie goes to the even 2, while
    // in double it is about 1.49999997 and would round to 1. The rows for 0.5, 1, 0.004 and 0.333
    // lie on no tie and show plain rounding.
    for (const auto &[opacity, percent] : cases) {
        EXPECT_EQ(StyleConversion::OpacityPercent(opacity), percent) << opacity;
    }
}

TEST(StyleConversionTest, AlphaPercentRoundsHalfToEven) {
    // The alpha is divided by 255, not 256: 1 gives 0.39 and so 0, 2 gives 0.78 and so 1, and 127
    // (49.8) and 128 (50.2) both give 50. The unsigned shifts and the 64-bit type keep values with
    // the top bit set positive.
    const std::pair<std::int64_t, double> cases[] = {{0, 0},        {128u << 24, 50}, {255u << 24, 100},
                                                     {1u << 24, 0}, {2u << 24, 1},    {0x7Fu << 24, 50}};
    for (const auto &[argb, percent] : cases) {
        EXPECT_EQ(StyleConversion::PercentOfAlpha(xd::Color(argb)).Value, percent) << argb;
    }
}

} // namespace
} // namespace brivan::bundle
