/*
 * Pins down the built-in platform table and the lookups on it. The first test compares the whole
 * table by position, and the others rely on its codes and order when they look up platforms and
 * scales or index the list directly. Lookups return a pointer that is null when nothing matches,
 * so the tables of cases carry a marker for that outcome.
 */
#include "platforms/ProjectParameters.h"

#include <QSet>

#include <gtest/gtest.h>

namespace brivan::xd {
namespace {

using ProjectParameters::GetPlatformByCode;
using ProjectParameters::PlatformEnum;
using ProjectParameters::ScaleEnum;

// Rows are matched by index, so reordering platforms or scales fails here just as a changed value
// does.
TEST(ProjectParametersTest, TableHoldsThreePlatformsWithTheirScalesInOrder) {
    struct Row {
        PlatformEnum type;
        const char *code;
        const char *displayName;
        std::vector<std::tuple<const char *, double, ScaleEnum>> scales;
    };
    const Row rows[] = {
        {PlatformEnum::Ios,
         "ios",
         "iOS",
         {{"@1x", 1.0, ScaleEnum::ios1x}, {"@2x", 2.0, ScaleEnum::ios2x}, {"@3x", 3.0, ScaleEnum::ios3x}}},
        {PlatformEnum::Android,
         "android",
         "Android",
         {{"ldpi", 0.75, ScaleEnum::androidLdpi},
          {"mdpi", 1.0, ScaleEnum::androidMdpi},
          {"tvdpi", 1.33, ScaleEnum::androidTvdpi},
          {"hdpi", 1.5, ScaleEnum::androidHdpi},
          {"xhdpi", 2.0, ScaleEnum::androidXhdpi},
          {"xxhdpi", 3.0, ScaleEnum::androidXxhdpi},
          {"xxxhdpi", 4.0, ScaleEnum::androidXxxhdpi}}},
        {PlatformEnum::Web,
         "web",
         "Web",
         {{"1x", 1.0, ScaleEnum::web1x}, {"2x", 2.0, ScaleEnum::web2x}, {"3x", 3.0, ScaleEnum::web3x}}},
    };
    const auto &platforms = ProjectParameters::Platforms();
    // Must be fatal: the loop indexes rows by the platform count and would read past the array if
    // the table had grown.
    ASSERT_EQ(platforms.size(), std::size(rows));
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        const Platform &platform = platforms[i];
        SCOPED_TRACE(rows[i].code);
        EXPECT_EQ(platform.PlatformType(), rows[i].type);
        EXPECT_EQ(platform.Code(), rows[i].code);
        EXPECT_EQ(platform.DisplayName(), rows[i].displayName);
        ASSERT_EQ(platform.Scales().size(), rows[i].scales.size());
        for (std::size_t j = 0; j < platform.Scales().size(); ++j) {
            const auto &[code, factor, type] = rows[i].scales[j];
            EXPECT_EQ(platform.Scales()[j].Code, code);
            // Exact comparison of doubles works because the factors are expected to come from the
            // same literals, with no arithmetic between; 1.33 must be stored as 1.33, not as 4.0 /
            // 3.
            EXPECT_EQ(platform.Scales()[j].Value, factor) << code;
            EXPECT_EQ(platform.Scales()[j].ScaleType, type) << code;
        }
    }
}

TEST(ProjectParametersTest, PlatformLookupTrimsAndIgnoresCase) {
    // A null second member means that no platform may be found. Blanks are dropped only at the
    // ends, so "  IOS \t" matches while "i os" does not.
    const std::pair<const char16_t *, const char *> cases[] = {
        {u"  IOS \t", "ios"}, {u"ios", "ios"},   {u"Android", "android"}, {u"WEB", "web"},
        {u"", nullptr},       {u"   ", nullptr}, {u"windows", nullptr},   {u"i os", nullptr},
    };
    for (const auto &[code, expected] : cases) {
        const QString text = QString::fromUtf16(code);
        const Platform *platform = GetPlatformByCode(text);
        if (expected) {
            ASSERT_NE(platform, nullptr) << text.toStdString();
            EXPECT_EQ(platform->Code(), expected) << text.toStdString();
        } else {
            EXPECT_EQ(platform, nullptr) << text.toStdString();
        }
    }
    EXPECT_EQ(GetPlatformByCode(QString()), nullptr);
}

// The same text can be valid for one platform and unknown to another: "2x" is a web scale, but iOS
// knows it only as "@2x".
TEST(ProjectParametersTest, ScaleLookupBelongsToItsPlatform) {
    const struct {
        const char *platform;
        const char *code;
        double factor; // 0: none
    } cases[] = {
        {"android", "XHDPI", 2.0}, {"android", " tvdpi ", 1.33},
        {"android", "@2x", 0},     {"android", "", 0},
        {"ios", "@3X", 3.0},       {"ios", "2x", 0},
        {"web", "2x", 2.0},        {"web", " ", 0},
    };
    for (const auto &c : cases) {
        // The platform pointer is used unchecked, so each case must name a platform that exists;
        // only the scale may be missing.
        const ProjectParameters::Scale *scale =
            GetPlatformByCode(QString(c.platform))->GetScaleByCode(QString(c.code));
        // Zero can stand for "none" because no scale in the table has that factor.
        if (c.factor != 0) {
            ASSERT_NE(scale, nullptr) << c.platform << " " << c.code;
            EXPECT_EQ(scale->Value, c.factor) << c.platform << " " << c.code;
        } else {
            EXPECT_EQ(scale, nullptr) << c.platform << " " << c.code;
        }
    }
}

TEST(ProjectParametersTest, PlatformsAreEqualByCode) {
    const auto &platforms = ProjectParameters::Platforms();
    // Built with an empty second argument, yet it must equal the table's iOS entry, since only the
    // code counts.
    const Platform iosAgain(PlatformEnum::Ios, {});
    EXPECT_EQ(platforms[0], iosAgain);
    EXPECT_FALSE(platforms[0] == platforms[1]);
    // Three insertions leave two elements only if equal platforms also hash alike; a hash that
    // took in more than equality does could keep both iOS entries.
    const QSet<Platform> set{platforms[0], iosAgain, platforms[2]};
    EXPECT_EQ(set.size(), 2);
}

} // namespace
} // namespace brivan::xd
