/*
 * Pins down how a packed integer splits into colour channels and joins again, how alpha becomes a
 * percentage, how the plain colour prints, and which JSON forms the reader takes as a colour. The
 * tests run tables of cases and add the case to the failure message, so a broken row can be told
 * from its neighbours.
 */
#include "common/Color.h"
#include "document/Color.h"
#include "document/DocumentReader.h"
#include "document/JsonReadException.h"

#include <gtest/gtest.h>

#include <string>

namespace brivan::xd {
namespace {

TEST(ColorTest, PacksAndUnpacksArgb) {
    struct Case {
        const char *name;
        std::int64_t packed;
        std::uint16_t alpha, red, green, blue;
        std::int64_t argb; // what Argb() gives back
    };
    // Only the low 32 bits count, as alpha, red, green, blue from the top. 16777215 is 0x00FFFFFF,
    // so its alpha is 0, and -1 comes back as the positive 0xFFFFFFFF.
    const Case cases[] = {
        {"transparent white", 16777215, 0, 255, 255, 255, 16777215},
        {"all 32 bits set is opaque white", 0xFFFFFFFFLL, 255, 255, 255, 255, 0xFFFFFFFFLL},
        {"channels in their bytes", 0x80123456LL, 0x80, 0x12, 0x34, 0x56, 0x80123456LL},
        {"zero", 0, 0, 0, 0, 0, 0},
        {"bits above 31 are ignored", 0x7F00000000FF0000LL, 0, 255, 0, 0, 0xFF0000},
        {"negative value keeps its low bits", -1, 255, 255, 255, 255, 0xFFFFFFFFLL},
    };
    for (const auto &c : cases) {
        const Color color(c.packed);
        EXPECT_EQ(color.Alpha, c.alpha) << c.name;
        EXPECT_EQ(color.Red, c.red) << c.name;
        EXPECT_EQ(color.Green, c.green) << c.name;
        EXPECT_EQ(color.Blue, c.blue) << c.name;
        EXPECT_EQ(color.Argb(), c.argb) << c.name;
    }
}

TEST(ColorTest, AlphaPercentageRoundsToWholeNumbers) {
    struct Case {
        std::uint16_t alpha;
        double percent;
    };
    // 128 -> 50.196, 127 -> 49.8, 1 -> 0.39, 2 -> 0.78, 254 -> 99.6
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {127, 50}, {128, 50}, {191, 75}, {254, 100}, {255, 100}};
    for (const auto &c : cases) {
        Color color;
        color.Alpha = c.alpha;
        // The comparison is exact because the percentage is expected to be a whole number already:
        // 191 of 255 is 74.9 and must give 75.
        EXPECT_EQ(color.GetAlphaPersentage(), c.percent) << "alpha " << c.alpha;
    }
}

TEST(ColorTest, PlainColourTextIsUpperCaseHexRedFirst) {
    struct Case {
        common::Color color;
        const char *text;
    };
    const Case cases[] = {
        {{255, 0, 10}, "#FF000A"},
        {{0x1A, 0x2B, 0x3C}, "#1A2B3C"},
        {{0, 0, 0}, "#000000"},
        {{255, 255, 255}, "#FFFFFF"},
        // A channel past 255 keeps all its digits.
        {{256, 1, 0xABC}, "#10001ABC"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.color.ToString(), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST(ColorTest, ReaderTakesAnIntegerOrAnObjectWithValue) {
    struct Case {
        const char *json;
        std::int64_t argb;
    };
    // The member name matches in any case and other members are ignored. 18446744073709551615 is
    // too large for a signed 64-bit integer but is still taken, with its low 32 bits all set;
    // -16777216 keeps 0xFF000000.
    const Case cases[] = {
        {"16777215", 16777215},
        {R"({"value": 16777215})", 16777215},
        {R"({"VALUE": 255, "other": "x"})", 255},
        {"4294967295", 0xFFFFFFFFLL},
        {"18446744073709551615", 0xFFFFFFFFLL},
        {"-16777216", 0xFF000000LL},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DocumentReader::ReadColor(c.json).Argb(), c.argb) << c.json;
    }
}

TEST(ColorTest, ReaderRefusesOtherForms) {
    // A number with a fraction part is refused even when its value is whole, and so is a number
    // inside quotes.
    const char *cases[] = {
        "\"#FFFFFF\"",       "1.5",          "16777215.0", "true", "null", "[1]", "{}", R"({"value": "1"})",
        R"({"value": 1.0})", R"({"red": 1})"};
    for (const char *json : cases) {
        EXPECT_THROW(DocumentReader::ReadColor(json), JsonReadException) << json;
    }
}

} // namespace
} // namespace brivan::xd
