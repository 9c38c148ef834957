/*
 * Checks the text form and the ordering of PackageVersion. Parsing is strict and reports a bad
 * text as an empty optional, while comparing goes by number, from the first part to the last.
 */
#include "packages/PackageVersion.h"

#include <gtest/gtest.h>

namespace brivan::platform {
namespace {

struct ParseCase {
    const char *name;
    const char *text;
    std::optional<PackageVersion> expected;
};

TEST(PackageVersionTest, ParsesOnlyFourDecimalParts) {
    const ParseCase cases[] = {
        {"plain", "10.0.12.9", PackageVersion{10, 0, 12, 9}},
        {"largest parts", "65535.65535.65535.65535", PackageVersion{65535, 65535, 65535, 65535}},
        {"leading zeros", "01.002.0.0", PackageVersion{1, 2, 0, 0}},
        {"three parts", "10.0.12", std::nullopt},
        {"five parts", "1.2.3.4.5", std::nullopt},
        {"part too large", "1.65536.0.0", std::nullopt},
        {"negative part", "1.-2.0.0", std::nullopt},
        {"plus sign", "1.+2.0.0", std::nullopt},
        {"blank inside", "1. 2.0.0", std::nullopt},
        {"empty part", "1..0.0", std::nullopt},
        {"letters", "1.2.3.a", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PackageVersion::Parse(QString::fromUtf8(c.text)), c.expected) << c.name;
    }
}

TEST(PackageVersionTest, TextFormRoundTrips) {
    const PackageVersion version{10, 0, 12, 9};
    EXPECT_EQ(version.ToString(), QStringLiteral("10.0.12.9"));
    // The round trip holds from version to text and back; a text with leading zeros would not come
    // back the same.
    EXPECT_EQ(PackageVersion::Parse(version.ToString()), version);
}

TEST(PackageVersionTest, ComparesPartByPartFromMajor) {
    struct Case {
        const char *name;
        PackageVersion lower;
        PackageVersion higher;
    };
    const Case cases[] = {
        {"major decides over the rest", {9, 9, 9, 9}, {10, 0, 0, 0}},
        {"minor", {10, 0, 99, 99}, {10, 1, 0, 0}},
        {"build", {10, 0, 12, 9}, {10, 0, 13, 0}},
        {"revision", {10, 0, 12, 9}, {10, 0, 12, 10}},
        {"numeric, not textual", {2, 0, 0, 0}, {10, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        EXPECT_LT(c.lower, c.higher) << c.name;
        EXPECT_GT(c.higher, c.lower) << c.name;
        EXPECT_NE(c.lower, c.higher) << c.name;
    }
}

} // namespace
} // namespace brivan::platform
