// The sample documents of the design application stand-in, converted and compared with golden
// files worked out by hand from the format's description. Timestamps are left out of the comparison.
#include "BundleTestSupport.h"
#include "support/JsonDifference.h"

#include "BundleDocuments.h"
#include "protocol/ProtocolJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace brivan::bundle {
namespace {

using test::Json;
using xd::ProjectParameters::ScaleEnum;

// Binary mode keeps the bytes as they are on disk. A missing file throws with its path, so it
// can't pass for an empty one.
std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Both folders end in a slash, since file names are appended directly.
const std::string Documents = std::string(BRIVAN_TEST_DATA) + "/../../../standins/design-app/documents/";
const std::string Golden = std::string(BRIVAN_TEST_DATA) + "/golden/";

// The golden member names the folder of expected files and also serves as the test's name.
struct Case {
    const char *document;
    const char *artboard;
    ScaleEnum baseline;
    const char *golden;
};

class GoldenTest : public ::testing::TestWithParam<Case> {};

// One sample file answers both requests, so the same text is read once as a document reply and
// once as an interactions reply.
TEST_P(GoldenTest, ConvertedDocumentsMatchTheirGoldenFiles) {
    const Case &c = GetParam();
    const std::string reply = ReadFile(Documents + c.document);
    const auto document = xd::ProtocolJson::ReadReply<xd::GetDocumentResponse>(reply).Document;
    const auto interactions = xd::ProtocolJson::ReadReply<xd::GetInteractionsResponse>(reply).Interactions;
    // The iterator points into the local document, which has to stay alive until the conversion is
    // done.
    const auto artboard = std::find_if(document.Artboards.begin(), document.Artboards.end(),
                                       [&](const auto &candidate) { return candidate->Id == c.artboard; });
    // Stops here when the id is not found, as the iterator is dereferenced next.
    ASSERT_NE(artboard, document.Artboards.end());
    const auto plan = xd::GetRenditionsLogic::PrepareGetRenditionsRequest(c.baseline, **artboard);

    const auto files = ConvertArtboard(**artboard, plan, interactions);
    // Matched to the files by position, so the list must keep ConvertArtboard's order and be at
    // least as long as its result.
    const char *names[] = {"document.json", "colors.json", "fonts.json", "assets_bounds.json", "flow.json"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(std::string(c.golden) + "/" + names[i]);
        EXPECT_EQ(files[i].Name, names[i]);
        Json actual = Json::parse(files[i].Json);
        // Only document.json has a timestamp. It must be a whole number, and is then removed
        // because it changes between runs.
        if (i == 0) {
            ASSERT_TRUE(actual["timestamp"].is_number_integer());
            actual.erase("timestamp");
        }
        const Json expected = Json::parse(ReadFile(Golden + c.golden + "/" + names[i]));
        // An empty text means that no difference was found.
        EXPECT_EQ(test::JsonDifference(expected, actual), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    SampleDocuments, GoldenTest,
    ::testing::Values(Case{"phone-app.json", "home", ScaleEnum::ios2x, "home-ios-2x"},
                      Case{"phone-app.json", "details", ScaleEnum::androidMdpi, "details-android-mdpi"},
                      Case{"web-page.json", "landing", ScaleEnum::web1x, "landing-web-1x"}),
    [](const auto &info) {
        // Test names may not contain hyphens: "home-ios-2x" becomes "home_ios_2x".
        std::string name = info.param.golden;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(GoldenTest, UntitledDocumentHasNoArtboardToConvert) {
    const auto document =
        xd::ProtocolJson::ReadReply<xd::GetDocumentResponse>(ReadFile(Documents + "untitled.json"));
    EXPECT_TRUE(document.Document.Artboards.empty());
}

} // namespace
} // namespace brivan::bundle
