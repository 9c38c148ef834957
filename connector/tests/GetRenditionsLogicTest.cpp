/*
 * Builds artboards as JSON, reads them with DocumentReader and checks the plan of PNG, PDF and SVG
 * files that PrepareGetRenditionsRequest makes from them. A plan starts with previews of the whole
 * board, followed by the files of the marked layers in layer order, and the tests compare it entry
 * by entry. ProcessGenerationResult later matches returned paths to the plan by position, so that
 * order is part of the contract. Other tests cover the choice of assets, the rules for their names
 * and the depth limit of the tree walks.
 */
#include "renditions/GetRenditionsLogic.h"

#include "document/DocumentReader.h"
#include "protocol/XdExceptions.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <set>

namespace brivan::xd {
namespace {

using GetRenditionsLogic::Data;
using GetRenditionsLogic::GetSafeFilename;
using GetRenditionsLogic::PrepareGetRenditionsRequest;
using GetRenditionsLogic::ProcessGenerationResult;
using ProjectParameters::ScaleEnum;
using Json = nlohmann::json;

// A rectangle at the origin, under the short member names the reader expects.
Json Bounds(double w, double h) {
    return Json{{"x", 0}, {"y", 0}, {"w", w}, {"h", h}};
}

// A marked or unmarked rectangle layer. Only the text "image" gives it an image fill; any other
// value, like the default, gives a solid one.
Json Rect(const std::string &id, const std::string &name, bool marked, const std::string &fill = "solid") {
    Json node{{"id", id},     {"type", "shape"},           {"subType", "rect"},
              {"name", name}, {"markedForExport", marked}, {"bounds", Bounds(10, 10)}};
    if (fill == "image") {
        node["styles"] = Json{{"fill", Json{{"type", "image"}, {"enabled", true}}}};
    } else {
        node["styles"] = Json{{"fill", Json{{"type", "solid"}, {"enabled", true}, {"color", 4278190080}}}};
    }
    return node;
}

// The children have to be a JSON array, which may be empty.
Json Group(const std::string &id, const std::string &name, bool marked, Json children) {
    return Json{{"id", id},
                {"type", "container"},
                {"subType", "group"},
                {"name", name},
                {"markedForExport", marked},
                {"bounds", Bounds(10, 10)},
                {"children", children}};
}

// Goes through the reader instead of filling the record by hand, so defaults such as visibility
// are those of a document that was read. The id "board" is what the preview entries are later
// compared with.
std::shared_ptr<Artboard> Board(Json children, double w = 375, double h = 667) {
    const Json node{{"id", "board"},
                    {"type", "artboard"},
                    {"name", "Board"},
                    {"bounds", Bounds(w, h)},
                    {"children", std::move(children)}};
    return std::dynamic_pointer_cast<Artboard>(DocumentReader::ReadNode(node.dump()));
}

// Returns -1 for an entry that is no PNG, a value that equals none of the expected scales.
double ScaleOf(const Data &entry) {
    const auto *png = dynamic_cast<const PngRendition *>(entry.Rendition.get());
    return png ? png->Scale : -1;
}

// Drops the previews and keeps the order of the rest. Callers often pass a plan whose board was a
// temporary, so the entries are read after the board is gone and must own what they hold.
std::vector<Data> Assets(const std::vector<Data> &plan) {
    std::vector<Data> assets;
    std::copy_if(plan.begin(), plan.end(), std::back_inserter(assets),
                 [](const Data &entry) { return entry.Asset; });
    return assets;
}

// The preview factor is 300 / short side, or 500 / long side if the first would make the long side
// exceed 500, then held between 0.1 and 1. For 100 x 100 that is 3, cut to 1. The document scale
// shrinks the long side to 10000 and never enlarges: 20000 gives 0.5.
TEST(GetRenditionsLogicTest, PreviewScalesFollowTheArtboardSize) {
    const struct {
        double w, h;
        ScaleEnum baseline;
        double preview, document;
        double document2x; // 0: no document@2x.png
    } cases[] = {
        // 300/375 = 0.8 makes the long side 533.6 > 500, so 500/667 holds.
        {375, 667, ScaleEnum::ios1x, 500.0 / 667, 1, 0},
        {100, 100, ScaleEnum::ios2x, 1, 1, 2},
        // 500/20000 = 0.025 is raised to 0.1, as every PNG below it is.
        {20000, 1000, ScaleEnum::ios2x, 0.1, 0.5, 1.0},
        {20000, 1000, ScaleEnum::androidMdpi, 0.1, 0.5, 0},
        // Long side exactly 500 after the first factor: not strictly greater, so 300/short stays.
        {600, 1000, ScaleEnum::web1x, 0.5, 1, 0},
        {4000, 30000, ScaleEnum::androidXhdpi, 0.1, 10000.0 / 30000, 20000.0 / 30000},
    };
    for (const auto &c : cases) {
        const auto plan = PrepareGetRenditionsRequest(c.baseline, *Board(Json::array(), c.w, c.h));
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Has to stop the test on a mismatch, since the entries are then accessed by index.
        ASSERT_EQ(plan.size(), c.document2x != 0 ? 3u : 2u);
        EXPECT_EQ(plan[0].RequiredFileName, "preview.png");
        EXPECT_DOUBLE_EQ(ScaleOf(plan[0]), c.preview);
        EXPECT_EQ(plan[1].RequiredFileName, "document.png");
        EXPECT_DOUBLE_EQ(ScaleOf(plan[1]), c.document);
        if (c.document2x != 0) {
            EXPECT_EQ(plan[2].RequiredFileName, "document@2x.png");
            EXPECT_DOUBLE_EQ(ScaleOf(plan[2]), c.document2x);
        }
        // Name format, platform, subfolder and asset name belong to assets; on a preview they stay
        // null, not merely empty.
        for (const auto &preview : plan) {
            EXPECT_FALSE(preview.Asset);
            EXPECT_TRUE(preview.RequiredSubfolder.isNull());
            EXPECT_TRUE(preview.NameFormat.isNull());
            EXPECT_TRUE(preview.Platform.isNull());
            EXPECT_TRUE(preview.AssetName.isNull());
            EXPECT_EQ(preview.Rendition->NodeId, "board");
            // Opaque white, unlike the assets, whose background has alpha 0.
            EXPECT_EQ(static_cast<const PngRendition &>(*preview.Rendition).Background.Argb(), 0xFFFFFFFF);
        }
    }
}

// Fixes the files of one asset per platform: names, folders, formats, scales and their order, with
// the vector file first. iOS gets a PDF, Android and web an SVG.
TEST(GetRenditionsLogicTest, EveryPlatformNamesItsFilesAndFolders) {
    // One expected file, listed in plan order.
    struct File {
        RenditionType type;
        const char *name;
        const char *subfolder;
        const char *format;
        double scale; // PNG only
    };
    // A PNG scale is the density of the file divided by that of the baseline. With ios2x the plain
    // file is 1 / 2 = 0.5 and the @3x file 3 / 2 = 1.5; with androidLdpi, whose density is 0.75,
    // the mdpi file is 1 / 0.75.
    const struct {
        ScaleEnum baseline;
        std::vector<File> files;
    } cases[] = {
        {ScaleEnum::ios2x,
         {{RenditionType::Pdf, "icon.pdf", "ios", "%@", 0},
          {RenditionType::Png, "icon.png", "ios", "%@", 0.5},
          {RenditionType::Png, "icon@2x.png", "ios", "%@@2x", 1.0},
          {RenditionType::Png, "icon@3x.png", "ios", "%@@3x", 1.5}}},
        {ScaleEnum::androidLdpi,
         {{RenditionType::Svg, "icon.svg", "android/drawable", "%@", 0},
          {RenditionType::Png, "icon.png", "android/drawable-ldpi", "%@", 1.0},
          {RenditionType::Png, "icon.png", "android/drawable-mdpi", "%@", 1 / 0.75},
          {RenditionType::Png, "icon.png", "android/drawable-tvdpi", "%@", 1.33 / 0.75},
          {RenditionType::Png, "icon.png", "android/drawable-hdpi", "%@", 1.5 / 0.75},
          {RenditionType::Png, "icon.png", "android/drawable-xhdpi", "%@", 2 / 0.75},
          {RenditionType::Png, "icon.png", "android/drawable-xxhdpi", "%@", 3 / 0.75},
          {RenditionType::Png, "icon.png", "android/drawable-xxxhdpi", "%@", 4 / 0.75}}},
        // The 2x and 3x formats begin with a blank, as stored bundles have them.
        {ScaleEnum::web1x,
         {{RenditionType::Svg, "icon.svg", "web", "%@", 0},
          {RenditionType::Png, "icon.png", "web", "%@", 1},
          {RenditionType::Png, "icon-2x.png", "web", " %@-2x", 2},
          {RenditionType::Png, "icon-3x.png", "web", " %@-3x", 3}}},
    };
    for (const auto &c : cases) {
        // The layer is called " Icon " to show that blanks at the ends and capitals do not reach
        // the file name.
        const auto assets =
            Assets(PrepareGetRenditionsRequest(c.baseline, *Board(Json::array({Rect("r", " Icon ", true)}))));
        SCOPED_TRACE(static_cast<int>(c.baseline));
        ASSERT_EQ(assets.size(), c.files.size());
        for (std::size_t i = 0; i < assets.size(); ++i) {
            const Data &entry = assets[i];
            const File &file = c.files[i];
            SCOPED_TRACE(file.name);
            EXPECT_EQ(entry.Rendition->Type, file.type);
            EXPECT_EQ(entry.Rendition->NodeId, "r");
            EXPECT_EQ(entry.RequiredFileName, file.name);
            EXPECT_EQ(entry.RequiredSubfolder, file.subfolder);
            EXPECT_EQ(entry.NameFormat, file.format);
            EXPECT_EQ(entry.AssetName, "icon");
            // The platform is worked out from the row: only the Android row has eight files, and
            // web1x is the only web baseline. A further row has to fit this test or extend it.
            EXPECT_EQ(entry.Platform, c.files.size() == 8              ? "android"
                                      : c.baseline == ScaleEnum::web1x ? "web"
                                                                       : "ios");
            if (const auto *png = dynamic_cast<const PngRendition *>(entry.Rendition.get())) {
                EXPECT_DOUBLE_EQ(png->Scale, file.scale);
                // 16777215 is 0x00FFFFFF, white with alpha 0, so the layer keeps its transparency.
                EXPECT_EQ(png->Background.Argb(), 16777215);
            } else if (const auto *svg = dynamic_cast<const SvgRendition *>(entry.Rendition.get())) {
                EXPECT_TRUE(svg->EmbedImages);
                EXPECT_TRUE(svg->Minify);
            }
        }
    }
}

TEST(GetRenditionsLogicTest, AssetPngsAreAskedAtLeastAtOneTenth) {
    // With the xxxhdpi baseline (4.0) the ldpi file would be asked at 0.1875, mdpi at 0.25.
    const auto assets = Assets(
        PrepareGetRenditionsRequest(ScaleEnum::androidXxxhdpi, *Board(Json::array({Rect("r", "i", true)}))));
    // Index 0 is the vector file, so index 1 is the PNG with the lowest density. 0.1875 lies above
    // one tenth and is expected unchanged.
    EXPECT_DOUBLE_EQ(ScaleOf(assets[1]), 0.75 / 4);
    const auto ios =
        Assets(PrepareGetRenditionsRequest(ScaleEnum::ios3x, *Board(Json::array({Rect("r", "i", true)}))));
    EXPECT_DOUBLE_EQ(ScaleOf(ios[1]), 1.0 / 3);
}

// An image fill rules out the vector file, whether it is on the layer itself or on a layer inside
// it. "Photos" has no image of its own, but its child does, and that child counts although it is
// not marked.
TEST(GetRenditionsLogicTest, OnlyLayersWithoutImagesGetAVectorFile) {
    const auto board = Board(Json::array({
        Group("photo-group", "Photos", true, Json::array({Rect("photo", "Photo", false, "image")})),
        Rect("plain", "Plain", true),
        Rect("image", "Image", true, "image"),
    }));
    std::vector<std::pair<QString, RenditionType>> files;
    for (const auto &entry : Assets(PrepareGetRenditionsRequest(ScaleEnum::ios1x, *board))) {
        files.emplace_back(entry.RequiredFileName, entry.Rendition->Type);
    }
    using T = RenditionType;
    // Three files for the group, four for the plain layer with its PDF in front, three for the
    // image layer, in the order of the layers on the board.
    const std::vector<std::pair<QString, RenditionType>> expected{
        {"photos.png", T::Png},   {"photos@2x.png", T::Png}, {"photos@3x.png", T::Png}, {"plain.pdf", T::Pdf},
        {"plain.png", T::Png},    {"plain@2x.png", T::Png},  {"plain@3x.png", T::Png},  {"image.png", T::Png},
        {"image@2x.png", T::Png}, {"image@3x.png", T::Png},
    };
    EXPECT_EQ(files, expected);
}

// A marked group needs a visible child to become an asset. That does not stop the search below it:
// "inner" is found although it is hidden and its group was turned down, and "deep" is found inside
// a group that is not marked.
TEST(GetRenditionsLogicTest, MarkedGroupWithoutVisibleChildIsNoAssetButItsMarkedLayersAre) {
    Json hidden = Rect("inner", "Inner", true);
    hidden["visible"] = false;
    const auto board = Board(Json::array({
        Group("empty", "Empty", true, Json::array()),
        Group("hidden", "Hidden", true, Json::array({hidden})),
        Group("unmarked", "Unmarked", false,
              Json::array({Group("deep", "Deep", true, Json::array({Rect("x", "X", false)}))})),
    }));
    std::vector<QString> ids;
    // The nodes come back as plain pointers, so the board stays in a named variable while they are
    // used.
    for (const Child *node : GetRenditionsLogic::AllMarkedForBatchExport(*board)) {
        ids.push_back(node->Id);
    }
    EXPECT_EQ(ids, (std::vector<QString>{"inner", "deep"}));
}

// What a plan names its assets, one entry per marked layer, in layer order.
std::vector<QString> AssetNames(const std::vector<std::string> &layerNames) {
    Json children = Json::array();
    for (std::size_t i = 0; i < layerNames.size(); ++i) {
        // Every layer gets its own id, so layers with equal names can still be told apart in the
        // plan.
        children.push_back(Rect("n" + std::to_string(i), layerNames[i], true));
    }
    std::vector<QString> names;
    QString last;
    for (const auto &entry : Assets(PrepareGetRenditionsRequest(ScaleEnum::web1x, *Board(children)))) {
        // The files of one layer stand next to each other, so a change of node id marks the next
        // layer. The first comparison is with a null string, which differs from "n0".
        if (entry.Rendition->NodeId != last) {
            names.push_back(entry.AssetName);
            last = entry.Rendition->NodeId;
        }
    }
    return names;
}

TEST(GetRenditionsLogicTest, AssetNamesAreCleanedLowerCasedAndMadeUnique) {
    // Names are cleaned, trimmed and lower-cased before they are compared, and the number is
    // appended to the result. In the fifth row the second "icon" takes "icon1", so the real
    // "icon1" has to become "icon11". Blanks inside a name are kept, and a run of replaced
    // characters gives one underscore for each of them.
    const struct {
        std::vector<std::string> layers;
        std::vector<QString> names;
    } cases[] = {
        {{"Icon", "icon!"}, {"icon", "icon!"}},
        {{"Icon", "icon", "ICON"}, {"icon", "icon1", "icon2"}},
        {{"a/b:c"}, {"a_b_c"}},
        {{"icon", "icon1", "icon"}, {"icon", "icon1", "icon2"}},
        {{"icon", "icon", "icon1"}, {"icon", "icon1", "icon11"}},
        // Blank names are empty (and then numbered); a tab is a control character, so it is replaced first.
        {{"", "   ", "\t"}, {"", "1", "_"}},
        {{"  Two  words  "}, {"two  words"}},
        // The Windows set is replaced on every host, so the names match a bundle made there.
        {{"say \"hi\"*\x01\x1f"}, {"say _hi____"}},
        {{"#$%&@`/:;<=>?[\\]^{|}~\u201C\u2018+,x"}, {"_________________________x"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AssetNames(c.layers), c.names) << c.layers.front();
    }
}

// The limit counts UTF-8 bytes, and a character that does not fit is dropped whole: 199 + 2 and
// 198 + 4 exceed 200, while 196 + 4 fits exactly.
TEST(GetRenditionsLogicTest, LongNamesAreCutToTwoHundredBytesAtACharacterBoundary) {
    const std::string ascii(250, 'a');
    // "é" takes two bytes and "🎨" four: 199 bytes of "a" leave no room for either.
    const std::string accented = std::string(199, 'a') + "é";
    const std::string emoji = std::string(198, 'a') + "🎨";
    const std::string fits = std::string(196, 'a') + "🎨";
    const auto names = AssetNames({ascii, ascii, accented, emoji, fits});
    EXPECT_EQ(names[0], QString(200, u'a'));
    // The number is added after the cut, so a repeated long name ends up with 201 bytes.
    EXPECT_EQ(names[1], QString(200, u'a') + "1");
    EXPECT_EQ(names[2], QString(199, u'a'));
    EXPECT_EQ(names[3], QString(198, u'a'));
    // Measured in UTF-8 because QString counts UTF-16 units, of which the emoji takes two, not
    // four.
    EXPECT_EQ(names[4].toUtf8().size(), 200);
    EXPECT_TRUE(names[4].endsWith(QString::fromUtf8("🎨")));
}

// The plain reading of the uniqueness rule: count from 1 for every layer until a name is free.
std::vector<QString> NaiveUnique(const std::vector<std::string> &names) {
    std::set<QString> taken;
    std::vector<QString> result;
    for (const auto &raw : names) {
        const QString name = QString::fromStdString(raw);
        QString tried = name;
        for (int counter = 1; taken.count(tried); ++counter) {
            tried = name + QString::number(counter);
        }
        taken.insert(tried);
        result.push_back(tried);
    }
    return result;
}

// Compares the plan's names with NaiveUnique on random lists, which reach orders of names that
// hand-written rows would not.
TEST(GetRenditionsLogicTest, UniqueNamesMatchCountingFromOneForEveryLayer) {
    // Chosen so that numbered names run into real ones: "a" plus 1 is "a1", and "a1" plus 1 is
    // "a11". Twelve draws from seven names guarantee repeats.
    const char *pool[] = {"a", "a1", "a2", "a11", "a12", "b", "a1a"};
    // The fixed seed gives the same lists on each run. The remainder is used instead of a standard
    // distribution, whose results may differ between libraries.
    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> names;
        for (int i = 0; i < 12; ++i) {
            names.push_back(pool[random() % std::size(pool)]);
        }
        EXPECT_EQ(AssetNames(names), NaiveUnique(names)) << round;
    }
}

// A web asset's 2x file is named like the 1x file of an asset called "{name}-2x": two files of one
// folder must never share a name, or one asset's image replaces the other's in the bundle.
TEST(GetRenditionsLogicTest, NoTwoFilesOfAPlanShareAPath) {
    // "icon" on the web also produces icon-2x.png, the plain file of "Icon-2x", so the later layer
    // is numbered, whichever of the two that is. In the third row "a" would clash with both
    // earlier layers and becomes "a1". On iOS the "@" of a layer name turns into "_", and on
    // Android the densities differ by folder, so neither can clash this way.
    const struct {
        ScaleEnum baseline;
        std::vector<std::string> layers;
        std::vector<QString> names;
    } cases[] = {
        {ScaleEnum::web1x, {"icon", "Icon-2x"}, {"icon", "icon-2x1"}},
        {ScaleEnum::web1x, {"icon-2x", "icon"}, {"icon-2x", "icon1"}},
        {ScaleEnum::web2x, {"a-3x", "a-2x", "a", "a"}, {"a-3x", "a-2x", "a1", "a2"}},
        // Names that cannot collide keep the plain counting.
        {ScaleEnum::ios2x, {"icon", "icon@2x", "icon"}, {"icon", "icon_2x", "icon1"}},
        {ScaleEnum::androidMdpi, {"icon", "icon-2x", "icon"}, {"icon", "icon-2x", "icon1"}},
    };
    for (const auto &c : cases) {
        Json children = Json::array();
        for (std::size_t i = 0; i < c.layers.size(); ++i) {
            children.push_back(Rect("n" + std::to_string(i), c.layers[i], true));
        }
        const auto assets = Assets(PrepareGetRenditionsRequest(c.baseline, *Board(children)));
        SCOPED_TRACE(c.layers.front() + " / " + c.layers.back());
        std::vector<QString> names;
        std::set<QString> paths;
        for (const auto &entry : assets) {
            // Comparing with the previous name is enough here, because two assets of a plan never
            // share one.
            if (names.empty() || names.back() != entry.AssetName) {
                names.push_back(entry.AssetName);
            }
            // insert reports false when the path is already in the set, which is exactly the
            // collision looked for.
            EXPECT_TRUE(paths.insert(entry.RequiredSubfolder + "/" + entry.RequiredFileName).second)
                << entry.RequiredSubfolder.toStdString() << "/" << entry.RequiredFileName.toStdString();
        }
        EXPECT_EQ(names, c.names);
    }
}

// Builds the tree from records directly, because the reader would refuse text this deep. The board
// is level 1 and the last group is one level beyond MaxNodeDepth; both walks have to throw there
// instead of recursing on.
TEST(GetRenditionsLogicTest, DeepTreesStopAtTheReadersDepth) {
    auto board = std::make_shared<Artboard>();
    Container *parent = board.get();
    for (int depth = 2; depth <= DocumentReader::MaxNodeDepth + 1; ++depth) {
        auto group = std::make_shared<Container>();
        group->Id = QString::number(depth);
        // Taken before the move below, which leaves "group" empty.
        Container *next = group.get();
        parent->Children.push_back(std::move(group));
        parent = next;
    }
    EXPECT_THROW(GetRenditionsLogic::AllMarkedForBatchExport(*board), XdApplicationException);
    EXPECT_THROW(GetRenditionsLogic::GetChildrenWithBitmaps(*board), XdApplicationException);
}

// Returned paths belong to plan entries by position. A surplus path is ignored, while too few
// paths or an empty one fail the whole result.
TEST(GetRenditionsLogicTest, GenerationResultFillsEveryPlannedPathOrFails) {
    const auto board = Board(Json::array({Rect("r", "icon", true)}));
    const auto fresh = PrepareGetRenditionsRequest(ScaleEnum::ios1x, *board); // 2 previews, pdf, 3 pngs
    ASSERT_EQ(fresh.size(), 6u);
    const QStringList all{"/out/a.png", "/out/b.png", "/out/c.pdf", "/out/d.png", "/out/e.png", "/out/f.png"};

    // Works on a copy so that "fresh" stays without paths for the failure cases.
    auto plan = fresh;
    ProcessGenerationResult(plan, GenerateResponse{all + QStringList{"/out/extra.png"}});
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].RenderedByXdFileName, all[static_cast<qsizetype>(i)]); // "/" stays "/"
    }

    // The message counts usable paths, so an empty string and a null one are both left out: two
    // nulls among six give "4 of 6", the same as a list of four.
    const struct {
        QStringList paths;
        const char *message;
    } failures[] = {
        {all.mid(0, 4), "4 of 6 renditions returned"},
        {{}, "0 of 6 renditions returned"},
        {QStringList(all).replaceInStrings("/out/b.png", ""), "5 of 6 renditions returned"},
        {[&] {
             QStringList paths = all;
             paths[2] = QString();
             paths[5] = QString();
             return paths;
         }(),
         "4 of 6 renditions returned"},
    };
    for (const auto &failure : failures) {
        auto failed = fresh;
        try {
            ProcessGenerationResult(failed, GenerateResponse{failure.paths});
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << failure.message;
        } catch (const XdApplicationException &e) {
            EXPECT_STREQ(e.what(), failure.message);
        }
        // A failed call must not leave a half-filled plan: even entries for which a path did
        // arrive stay empty.
        for (const auto &entry : failed) {
            EXPECT_TRUE(entry.RenderedByXdFileName.isEmpty()) << failure.message;
        }
    }
}

// Trimming and lower-casing are not part of this function: capitals, accents, dots and the blank
// before "!" come back unchanged. Two slashes give two underscores, and a null name gives an empty
// one.
TEST(GetRenditionsLogicTest, SafeFilenameKeepsEverythingElse) {
    EXPECT_EQ(GetSafeFilename("Ünïcode name (1).v2 !"), "Ünïcode name (1).v2 !");
    EXPECT_EQ(GetSafeFilename("a//b"), "a__b");
    EXPECT_TRUE(GetSafeFilename(QString()).isEmpty());
}

} // namespace
} // namespace brivan::xd
