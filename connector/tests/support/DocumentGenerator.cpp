/*
 * Produces a random but repeatable document reply as JSON text, with a chosen number of nodes
 * spread over artboards. Reply first fills a flat table in which each node knows its parent, then
 * derives the child lists, and Node writes each artboard and what lies below it by recursion.
 * Every random value comes from one generator seeded by the caller, so the order of the draws is
 * part of the result: one more draw changes all that follow.
 */
#include "DocumentGenerator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace brivan::xd::test {

namespace {

using Json = nlohmann::ordered_json;

class Generator {
public:
    explicit Generator(std::uint32_t seed) : m_random(seed) {}

    // Expects a fresh Generator, because it appends to m_nodes without clearing it. With
    // artboardCount 0 or less, 2500 nodes give 2 artboards and 500 nodes give 1. The artboards
    // count towards nodeCount, so 2498 of the 2500 nodes lie below them.
    Json Reply(int nodeCount, int artboardCount) {
        // Nodes are laid out first as a parent table, then written depth first.
        const int artboards = artboardCount > 0 ? artboardCount : std::max(1, nodeCount / 1000);
        for (int i = 0; i < std::min(artboards, nodeCount); ++i) {
            m_nodes.push_back({-1, Kind::Artboard, 0});
        }
        // Holds the indices of nodes that may have children. It starts with the artboards, so it
        // is not empty whenever the loop below runs and Pick has something to choose from.
        std::vector<int> containers(m_nodes.size());
        for (std::size_t i = 0; i < containers.size(); ++i) {
            containers[i] = static_cast<int>(i);
        }
        while (static_cast<int>(m_nodes.size()) < nodeCount) {
            const int parent = containers[Pick(containers.size())];
            const int depth = m_nodes[parent].depth + 1;
            // Groups stop at depth 7, so no node lies deeper than 8 and the recursion in Node
            // stays shallow. The other kinds come from Pick(4) + 2, the values 2 to 5, Shape to
            // Ellipse.
            const auto kind = depth < 8 && Chance(0.2) ? Kind::Group : static_cast<Kind>(Pick(4) + 2);
            m_nodes.push_back({parent, kind, depth});
            if (kind == Kind::Group) {
                containers.push_back(static_cast<int>(m_nodes.size()) - 1);
            }
        }
        // A parent always has a lower index than its children, so the table holds no cycles.
        // Artboards have parent -1 and are skipped here.
        m_children.resize(m_nodes.size());
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            if (m_nodes[i].parent >= 0) {
                m_children[m_nodes[i].parent].push_back(static_cast<int>(i));
            }
        }
        Json boards = Json::array();
        for (int i = 0; i < artboards && i < static_cast<int>(m_nodes.size()); ++i) {
            boards.push_back(Node(i));
        }
        return Json{
            {"document",
             Json{{"version", "38.1"}, {"artboards", std::move(boards)}, {"pasteboard", Json::array()}}}};
    }

private:
    // The order matters: Reply casts numbers to the last four kinds, and Node uses the value as an
    // index into SubTypes.
    enum class Kind { Artboard, Group, Shape, Rectangle, Text, Ellipse };
    struct Entry {
        int parent;
        Kind kind;
        int depth;
    };

    // Gives an index from 0 to count - 1. The count must be at least 1, as 0 would wrap round to
    // the largest size_t.
    std::size_t Pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    // Rounding can reach the upper end although the distribution excludes it: 0.996 of a range 0
    // to 1 becomes 99.6, then 100, then 1.
    double Number(double low, double high) {
        // Two decimals, as the design application writes coordinates.
        return std::round(std::uniform_real_distribution<double>(low, high)(m_random) * 100) / 100;
    }
    // Drawn as 64-bit because values from 0x80000000 up do not fit a signed 32-bit integer.
    std::int64_t Argb() { return std::uniform_int_distribution<std::int64_t>(0, 0xFFFFFFFFLL)(m_random); }

    // Writes a color in one of two forms, a bare number in about four of five cases and otherwise
    // an object with a "value" member, so a reader of the reply meets both.
    Json Color() { return Chance(0.8) ? Json(Argb()) : Json{{"value", Argb()}}; }

    Json Bounds() {
        return Json{{"x", Number(-500, 2000)},
                    {"y", Number(-500, 4000)},
                    {"w", Number(1, 800)},
                    {"h", Number(1, 800)}};
    }

    // Picks one of three kinds with equal chance. The color stops need Json::array, which keeps a
    // list an array whatever its elements look like.
    Json Fill() {
        switch (Pick(3)) {
        case 0:
            return Json{{"type", "solid"}, {"enabled", true}, {"color", Color()}};
        case 1:
            return Json{{"type", Chance(0.5) ? "linearGradient" : "radialGradient"},
                        {"enabled", true},
                        {"colorStops", Json::array({Json{{"color", Color()}, {"position", 0}},
                                                    Json{{"color", Color()}, {"position", 1}}})},
                        {"x1", Number(0, 1)},
                        {"x2", Number(0, 1)},
                        {"y1", Number(0, 1)},
                        {"y2", Number(0, 1)}};
        default:
            return Json{{"type", "image"},
                        {"enabled", true},
                        {"scaleBehavior", "cover"},
                        {"originalWidth", static_cast<int>(Pick(4000))},
                        {"originalHeight", static_cast<int>(Pick(4000))}};
        }
    }

    Json TextStyles() {
        return Json{{"fontSize", Number(8, 72)},
                    {"charSpacing", static_cast<int>(Pick(200))},
                    {"fontFamily", "Source Sans Pro"},
                    {"postscriptName", "SourceSansPro-Regular"},
                    {"fontStyle", "Regular"},
                    {"align", "left"},
                    {"lineSpacing", static_cast<int>(Pick(40))}};
    }

    Json Styles() {
        Json styles{{"fill", Fill()}};
        if (Chance(0.5)) {
            styles["stroke"] = Json{{"weight", Number(0, 8)}, {"color", Color()},
                                    {"enabled", true},        {"position", Chance(0.5) ? "inside" : "center"},
                                    {"joins", "miter"},       {"endCaps", "none"},
                                    {"type", "solid"},        {"miterLimit", 4}};
        }
        if (Chance(0.3)) {
            styles["shadow"] =
                Json{{"enabled", true},
                     {"blur", static_cast<int>(Pick(20))},
                     {"offset", Json::array({static_cast<int>(Pick(10)), static_cast<int>(Pick(10))})},
                     {"color", Color()}};
        }
        return styles;
    }

    Json Node(int index) {
        // The reference stays valid through the recursion because Node adds nothing to m_nodes.
        const Entry &entry = m_nodes[index];
        static const char *const SubTypes[] = {"artboard", "group", "path", "rect", "text", "ellipse"};
        const bool container = entry.kind == Kind::Artboard || entry.kind == Kind::Group;
        Json node{{"id", "node-" + std::to_string(index)},
                  {"type", entry.kind == Kind::Artboard ? "artboard"
                           : container                  ? "container"
                                                        : "shape"},
                  {"name", "Layer " + std::to_string(index)},
                  {"bounds", Bounds()},
                  {"visualBounds", Bounds()},
                  {"userNamed", Chance(0.3)},
                  {"opacity", Chance(0.9) ? 1.0 : Number(0, 1)},
                  {"locked", false},
                  {"visible", Chance(0.95)},
                  {"markedForExport", Chance(0.05)}};
        if (entry.kind != Kind::Artboard) {
            node["subType"] = SubTypes[static_cast<int>(entry.kind)];
        }
        // True for everything but groups, which carry no styles.
        if (!container || entry.kind == Kind::Artboard) {
            node["styles"] = Styles();
        }
        if (entry.kind == Kind::Rectangle) {
            node["cornerRadius"] = Json{{"tl", 4}, {"tr", 4}, {"bl", 0}, {"br", 0}};
        }
        if (entry.kind == Kind::Text) {
            node["text"] = "Lorem ipsum dolor sit amet";
            // The range 0 to 26 spans the whole text, which is 26 characters long. A change of the
            // text needs a new end here.
            node["styleRanges"] = Json::array(
                {Json{{"range", Json::array({0, 26})}, {"fill", Fill()}, {"textStyles", TextStyles()}}});
            // Relies on the styles set above; text is no container, so they are there.
            node["styles"]["textStyles"] = TextStyles();
        }
        // An empty group or artboard still gets a "children" array, while other nodes have no such
        // member.
        if (container) {
            Json children = Json::array();
            for (int child : m_children[index]) {
                children.push_back(Node(child));
            }
            node["children"] = std::move(children);
        }
        return node;
    }

    std::mt19937 m_random;
    std::vector<Entry> m_nodes;
    std::vector<std::vector<int>> m_children;
};

} // namespace

// Makes a new Generator for each call, so no state carries over and equal arguments give equal
// text within one build. With nodeCount 0 the reply is still well formed, with an empty
// "artboards" array.
std::string GenerateDocumentReply(std::uint32_t seed, int nodeCount, int artboardCount) {
    return Generator(seed).Reply(nodeCount, artboardCount).dump();
}

} // namespace brivan::xd::test
