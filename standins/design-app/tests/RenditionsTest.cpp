/*
 * Requests PNG, SVG and PDF renditions of the "phone-app" document and inspects the files the
 * simulator writes. The fixture starts a process and makes the handshake before each test; Paths
 * then sends one request and returns the file paths from the reply. The tests open those files
 * directly from disk, so the simulator and the tests must see the same file system. Results are
 * matched to what was asked by position, which makes the order of the reply part of what is
 * checked.
 */
#include "SimHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <set>

namespace brivan::test {
namespace {

constexpr std::uint32_t OpaqueWhite = 0xFFFFFFFFu;
// Equals 0x00FFFFFF: the colour channels are full as in OpaqueWhite, but the alpha byte on top is
// zero.
constexpr std::uint32_t TransparentWhite = 16777215u;

Json Png(const char *node, double scale, std::uint32_t background) {
    return Json{{"node", node}, {"type", "png"}, {"scale", scale}, {"background", background}};
}
Json Svg(const char *node, bool minify) {
    return Json{{"node", node}, {"type", "svg"}, {"minify", minify}, {"embedImages", true}};
}
Json Pdf(const char *node) {
    return Json{{"node", node}, {"type", "pdf"}};
}

// Without a force argument the flag is still sent, as an explicit null.
Json Generate(Json renditions, Json force = nullptr) {
    return Json{{"request", "get.renditions"},
                {"document", "phone-app"},
                {"renditions", std::move(renditions)},
                {"forceRenditionRootVisible", std::move(force)}};
}

QByteArray Contents(const std::string &path) {
    QFile file(QString::fromStdString(path));
    // A file that cannot be opened gives empty bytes, which then fail the callers' checks on how
    // the content starts.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Inside(const std::string &path, const QString &folder) {
    // The added slash keeps a sibling folder from matching: "/tmp/out-2/a.png" starts with
    // "/tmp/out" but not with "/tmp/out/".
    return QString::fromStdString(path).startsWith(QDir(folder).absolutePath() + u'/');
}

class SimRenditionsTest : public ::testing::Test {
protected:
    SimRenditionsTest() : m_client(m_sim.Port()) {}
    // Done here rather than in the constructor because ASSERT macros cannot be used in
    // constructors; a failure in SetUp also keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(m_client.Handshake()); }

    Json Paths(const Json &renditions, Json force = nullptr) {
        const Json reply = m_client.Call(Generate(renditions, std::move(force)));
        if (!reply.contains("renditions")) {
            // The thrown text carries the whole reply, so an error answer shows up in the failure
            // message.
            throw std::runtime_error("no renditions in " + reply.dump());
        }
        return reply["renditions"];
    }

    // Must stay declared before m_client: members are initialised in this order and the client
    // needs the port. Destruction runs the other way, so the client goes before the process.
    SimProcess m_sim;
    FrameClient m_client;
};

TEST_F(SimRenditionsTest, PngIsTheBoundsTimesTheScaleRoundedUp) {
    struct Case {
        const char *name;
        Json rendition;
        QSize size;
    };
    // 375 x 667 at 0.5 is 187.5 x 333.5, giving 188 x 334; at 0.7496 it is about 281.1 x 499.98,
    // giving 282 x 500. Rounding up alone would leave the divider's height at 0, so at least one
    // row is kept.
    const Case cases[] = {
        {"half of 375 x 667", Png("home", 0.5, OpaqueWhite), {188, 334}},
        {"preview scale", Png("home", 0.7496, OpaqueWhite), {282, 500}},
        {"asset at 3x", Png("icon-home", 3, TransparentWhite), {144, 144}},
        {"a line of no height keeps one row", Png("divider", 1, OpaqueWhite), {343, 1}},
        {"pasteboard node", Png("note", 2, OpaqueWhite), {400, 80}},
    };
    Json renditions = Json::array();
    for (const auto &c : cases) {
        renditions.push_back(c.rendition);
    }
    const Json paths = Paths(renditions);
    // Guards the loop below, which reads paths by the index of the case.
    ASSERT_EQ(paths.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QImage image(QString::fromStdString(paths[i].get<std::string>()));
        EXPECT_EQ(image.size(), cases[i].size) << cases[i].name;
    }
}

TEST_F(SimRenditionsTest, PngShowsTheBackgroundAndTheChildRectangles) {
    struct Pixel {
        const char *name;
        int rendition;
        // In pixels of the scaled image, not in document units: {90, 307} in the 0.5 rendition is
        // (180, 614) in the artboard, and {150, 50} in the 2x rendition is (75, 25) in the group.
        QPoint at;
        QRgb colour;
    };
    const Json paths = Paths(Json::array({Png("home", 0.5, OpaqueWhite), Png("icons", 2, TransparentWhite)}));
    ASSERT_EQ(paths.size(), 2u);
    const QImage images[] = {QImage(QString::fromStdString(paths[0].get<std::string>())),
                             QImage(QString::fromStdString(paths[1].get<std::string>()))};
    const Pixel pixels[] = {
        {"header rectangle", 0, {10, 10}, 0xFF2962FFu},
        {"button background inside a group", 0, {90, 307}, 0xFF00B670u},
        {"gradient card is not drawn", 0, {90, 100}, OpaqueWhite},
        {"first icon, relative to the group", 1, {10, 10}, 0xFF3366FFu},
        {"second icon", 1, {150, 50}, 0xFFFF5722u},
        {"gap between icons is the transparent background", 1, {104, 50}, TransparentWhite},
        {"image-filled icon is not drawn", 1, {300, 50}, TransparentWhite},
    };
    for (const auto &p : pixels) {
        const QImage &image = images[p.rendition];
        // Also catches an image that failed to load, since a null image has no valid position.
        ASSERT_TRUE(image.valid(p.at)) << p.name;
        // Compares alpha and colour together, so a transparent pixel must also have its white
        // channels intact.
        EXPECT_EQ(image.pixel(p.at), p.colour) << p.name << ": " << std::hex << image.pixel(p.at);
    }
}

TEST_F(SimRenditionsTest, AnswersAbsolutePathsInRequestOrderInsideTheOutputFolder) {
    // The first and fourth entries are identical on purpose: even equal requests must get separate
    // files. Mixing the types lets the file endings reveal a wrong order.
    const Json asked = Json::array({Png("home", 1, OpaqueWhite), Svg("icons", true), Pdf("home"),
                                    Png("home", 1, OpaqueWhite), Svg("icon-home", false)});
    const Json paths = Paths(asked);
    ASSERT_EQ(paths.size(), asked.size());
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string path = paths[i].get<std::string>();
        EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isAbsolute()) << path;
        EXPECT_TRUE(Inside(path, m_sim.OutputFolder())) << path;
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path))) << path;
        EXPECT_TRUE(QString::fromStdString(path).endsWith(u'.' + QString::fromStdString(asked[i]["type"])))
            << i << ": " << path;
        // Only the name without its folder is collected, so equal names in different folders would
        // count as duplicates.
        distinct.insert(QFileInfo(QString::fromStdString(path)).fileName().toStdString());
    }
    EXPECT_EQ(distinct.size(), paths.size()) << "every rendition has a file name of its own";
    // A second request never overwrites the files of the first.
    const Json again = Paths(Json::array({Png("home", 1, OpaqueWhite)}));
    // A new name alone is not enough; the line after this checks that the earlier file is still
    // there.
    EXPECT_NE(again[0], paths[0]);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(paths[0].get<std::string>())));
}

TEST_F(SimRenditionsTest, SvgIsAValidDocumentMinifiedWhenAsked) {
    const Json paths = Paths(Json::array({Svg("icons", true), Svg("icons", false)}));
    ASSERT_EQ(paths.size(), 2u);
    const QByteArray minified = Contents(paths[0]);
    const QByteArray readable = Contents(paths[1]);
    for (const QByteArray &text : {minified, readable}) {
        EXPECT_TRUE(text.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << text.toStdString();
        EXPECT_TRUE(text.contains("fill=\"#3366ff\"")) << text.toStdString();
        QSvgRenderer renderer(text);
        EXPECT_TRUE(renderer.isValid()) << text.toStdString();
        // SVG requests carry no scale, so the size is that of the group itself.
        EXPECT_EQ(renderer.defaultSize(), QSize(160, 48));
    }
    // Line breaks are what tells the two forms apart here: none when minified, at least one
    // otherwise.
    EXPECT_FALSE(minified.contains('\n')) << minified.toStdString();
    EXPECT_TRUE(readable.contains('\n')) << readable.toStdString();
}

TEST_F(SimRenditionsTest, PdfIsAPdfFile) {
    const Json paths = Paths(Json::array({Pdf("home"), Pdf("icon-home")}));
    ASSERT_EQ(paths.size(), 2u);
    for (const auto &path : paths) {
        const QByteArray bytes = Contents(path);
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << path;
        // Trimmed first because a line break may follow the end marker.
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF")) << path;
    }
}

TEST_F(SimRenditionsTest, NoRenditionsAskedGivesNoPaths) {
    // An empty request must still be answered with a "renditions" member, as Paths throws when it
    // is absent.
    EXPECT_EQ(Paths(Json::array()), Json::array());
}

TEST_F(SimRenditionsTest, HiddenRootIsDrawnOnlyWhenVersion2ForcesIt) {
    struct Case {
        const char *name;
        int version;
        Json force;
        QRgb colour;
    };
    const QRgb red = 0xFFFF0000u;
    const Case cases[] = {
        {"version 2 forced", 2, true, red},
        {"version 2 not forced", 2, false, OpaqueWhite},
        {"version 2 without the flag", 2, nullptr, OpaqueWhite},
        {"version 1 knows no such flag", 1, true, OpaqueWhite},
    };
    for (const auto &c : cases) {
        // The rows share one process, so each makes its own handshake to set the version; without
        // it the last row would still run under version 2 and draw the red badge.
        ASSERT_TRUE(m_client.Handshake(c.version)) << c.name;
        const Json paths = Paths(Json::array({Png("badge-new", 1, OpaqueWhite)}), c.force);
        const QImage image(QString::fromStdString(paths[0].get<std::string>()));
        EXPECT_EQ(image.pixel(10, 10), c.colour) << c.name;
    }
}

} // namespace
} // namespace brivan::test
