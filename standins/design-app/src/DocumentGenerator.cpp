/*
 * Generates a design document of a given number of nodes, together with the interactions that link
 * its artboards. Every random choice comes from one Random, so node count and seed decide the
 * result, and adding, removing or moving a draw changes everything after it. Artboards are built
 * first, each filled recursively by MakeNode until its share of nodes is spent. On the way they
 * record artboard ids and trigger nodes, which MakeTriggers needs afterwards.
 */
#include "DocumentGenerator.h"

#include <algorithm>
#include <string>
#include <vector>

namespace brivan::standin {

namespace {

using Json = nlohmann::ordered_json;

// Counts the artboard itself, so a full one holds 249 descendants.
constexpr int NodesPerArtboard = 250;
// Children of an artboard have depth 1. Groups are made below this depth only, so leaves can reach
// depth 6 but nothing goes deeper.
constexpr int MaxDepth = 6;
constexpr double ArtboardWidth = 375;
constexpr double ArtboardHeight = 812;
constexpr double ArtboardGap = 100;

// splitmix64: tiny, and its output is fixed by the seed alone.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // The arithmetic is unsigned and meant to wrap modulo 2^64, which C++ defines, so the sequence
    // is the same on every platform.
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1. The bound must be above zero, as it is the divisor.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
    bool Chance(int percent) { return Below(100) < percent; }
    // Whole numbers and halves keep the text short and exact.
    double Between(double low, double high) {
        // Both ends can occur: Between(8, 200) draws from 385 steps, 0 to 384, and half of that
        // added to 8 gives 8 to 200. The low end must not exceed the high one.
        return low + Below(static_cast<int>((high - low) * 2) + 1) / 2.0;
    }
    // The top byte is fixed at FF and the lower 24 bits are random.
    std::uint32_t Colour() { return 0xFF000000u | static_cast<std::uint32_t>(Next() & 0xFFFFFFu); }

private:
    std::uint64_t m_state;
};

Json BoundsJson(double x, double y, double w, double h) {
    return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

class Generator {
public:
    explicit Generator(std::uint64_t seed) : m_random(seed) {}

    // The artboards are part of the count. For 251 nodes there are two artboards and 249 nodes
    // left, shared as 124 and 125. For 0 nodes the document has no artboards and a null
    // homeArtboardId.
    GeneratedDocument Run(int nodes) {
        Json artboards = Json::array();
        const int artboardCount = nodes == 0 ? 0 : (nodes + NodesPerArtboard - 1) / NodesPerArtboard;
        int remaining = nodes - artboardCount;
        for (int a = 0; a < artboardCount; ++a) {
            // Dividing what is left by the artboards still to come gives the last one the whole
            // remainder, so no node is lost to rounding.
            const int share = remaining / (artboardCount - a);
            remaining -= share;
            artboards.push_back(MakeArtboard(a, share));
        }
        Json tree{{"version", "10.0.12"}, {"artboards", std::move(artboards)}, {"pasteboard", Json::array()}};
        // Built after the loop, because the ids and trigger nodes it reads are collected while the
        // artboards are made.
        Json interactions{{"homeArtboardId", m_artboardIds.empty() ? Json() : Json(m_artboardIds.front())},
                          {"triggers", MakeTriggers()}};
        return {std::move(tree), std::move(interactions)};
    }

private:
    // One counter serves artboards and nodes alike, so ids are unique in the whole document: n1,
    // n2 and so on.
    std::string NextId() { return "n" + std::to_string(++m_lastId); }

    Json MakeArtboard(int index, int descendants) {
        // Artboards stand side by side: the second starts at 475, which is 375 plus the gap of
        // 100.
        m_originX = index * (ArtboardWidth + ArtboardGap);
        const std::string id = NextId();
        m_artboardIds.push_back(id);
        m_current = id;
        Json children = Json::array();
        int left = descendants;
        // MakeNode lowers left through its reference by at least one per call, so the loop ends
        // with the share used up exactly.
        while (left > 0) {
            children.push_back(MakeNode(1, left));
        }
        const Json bounds = BoundsJson(m_originX, 0, ArtboardWidth, ArtboardHeight);
        return Json{{"id", id},
                    {"type", "artboard"},
                    {"bounds", bounds},
                    {"visualBounds", bounds},
                    {"userNamed", true},
                    {"opacity", 1},
                    {"name", "Screen " + std::to_string(index + 1)},
                    {"locked", false},
                    {"selected", index == 0},
                    {"markedForExport", false},
                    {"styles", Json{{"fill", SolidFill(0xFFFFFFFFu)}}},
                    {"children", std::move(children)}};
    }

    // Takes one node and, for a group, some of the budget for its subtree.
    Json MakeNode(int depth, int &budget) {
        --budget;
        const double w = m_random.Between(8, 200);
        const double h = m_random.Between(8, 120);
        // The width is at most 200 and the artboard 375 wide, so the range is never negative and
        // the node lies inside its artboard. Nested nodes are placed the same way, from the
        // artboard's origin and not from their group's.
        const double x = m_originX + m_random.Between(0, ArtboardWidth - w);
        const double y = m_random.Between(0, ArtboardHeight - h);
        Json node{{"id", NextId()}};
        // The draw is made last and is skipped at full depth or with no budget left, so a group
        // has at least one child.
        const bool group = depth < MaxDepth && budget > 0 && m_random.Chance(15);
        node["type"] = group ? "container" : "shape";
        // "rect" stands twice, which gives it two chances in seven.
        static const char *const shapes[] = {"rect", "rect", "text",       "ellipse",
                                             "path", "line", "booleanPath"};
        const std::string subType =
            group ? (m_random.Chance(20) ? "repeatGrid" : "group") : shapes[m_random.Below(7)];
        node["subType"] = subType;
        node["bounds"] = BoundsJson(x, y, w, h);
        // Two units wider on each side, hence 4 more in width and height.
        node["visualBounds"] = BoundsJson(x - 2, y - 2, w + 4, h + 4);
        node["userNamed"] = m_random.Chance(50);
        node["opacity"] = m_random.Chance(90) ? 1.0 : m_random.Below(100) / 100.0;
        node["name"] = subType + " " + node["id"].get<std::string>();
        node["locked"] = false;
        node["visible"] = m_random.Chance(95);
        node["markedForExport"] = m_random.Chance(3);
        if (group) {
            Json children = Json::array();
            int take = std::min(budget, 1 + m_random.Below(12));
            // The group's share leaves the caller's budget before the children are made, so
            // nothing is counted twice. With a budget of 5 and a draw of 9, take is 5 and the
            // caller has 0 left. Nested groups spend from this same share, so a group has at most
            // 12 descendants.
            budget -= take;
            while (take > 0) {
                children.push_back(MakeNode(depth + 1, take));
            }
            node["children"] = std::move(children);
            // Groups end here, without styles and without a chance of becoming a trigger.
            return node;
        }
        if (m_random.Chance(5)) {
            // Remembers the artboard along with the node, since the finished tree is not searched
            // again when the triggers are written.
            m_triggerNodes.emplace_back(m_current, node["id"].get<std::string>());
        }
        node["styles"] = MakeStyles(subType == "text");
        if (subType == "rect") {
            const double r = m_random.Between(0, 12);
            node["cornerRadius"] = Json{{"tl", r}, {"tr", r}, {"bl", 0}, {"br", 0}};
        } else if (subType == "text") {
            AddText(node);
        }
        return node;
    }

    Json SolidFill(std::uint32_t colour) {
        return Json{{"type", "solid"}, {"enabled", true}, {"color", colour}};
    }

    Json MakeFill() {
        // Of six equally likely values two give a gradient, one an image and three a solid fill.
        switch (m_random.Below(6)) {
        case 0:
        case 1:
            return Json{{"type", m_random.Chance(50) ? "linearGradient" : "radialGradient"},
                        {"enabled", true},
                        {"colorStops", Json::array({Json{{"color", m_random.Colour()}, {"position", 0}},
                                                    Json{{"color", m_random.Colour()}, {"position", 1}}})},
                        {"x1", 0},
                        {"x2", 1},
                        {"y1", 0},
                        {"y2", 1}};
        case 2:
            return Json{{"type", "image"},
                        {"enabled", true},
                        {"scaleBehavior", "cover"},
                        {"originalWidth", 640},
                        {"originalHeight", 480}};
        default:
            return SolidFill(m_random.Colour());
        }
    }

    Json MakeStyles(bool text) {
        Json styles{{"fill", MakeFill()}};
        if (m_random.Chance(40)) {
            // The draws inside the braces happen from left to right, as C++ guarantees for braced
            // lists. Moving them into ordinary function arguments would leave their order open and
            // could change the document for a seed.
            styles["stroke"] = Json{{"weight", m_random.Between(1, 4)},
                                    {"color", m_random.Colour()},
                                    {"enabled", true},
                                    {"position", "inside"},
                                    {"joins", "miter"},
                                    {"endCaps", "none"},
                                    {"type", "solid"},
                                    {"miterLimit", 4}};
        }
        if (m_random.Chance(25)) {
            styles["shadow"] = Json{{"enabled", true},
                                    {"blur", m_random.Below(16)},
                                    {"offset", Json::array({0, m_random.Below(8)})},
                                    {"color", 0x40000000u}};
        }
        if (text) {
            styles["textStyles"] = TextStyles();
        }
        return styles;
    }

    Json TextStyles() {
        // Each row pairs a family with its PostScript name; one draw picks the row so that the two
        // match.
        static const char *const families[][2] = {
            {"Helvetica Neue", "HelveticaNeue"}, {"Roboto", "Roboto-Regular"}, {"Georgia", "Georgia"}};
        const auto &family = families[m_random.Below(3)];
        return Json{{"fontSize", m_random.Between(10, 32)},
                    {"charSpacing", m_random.Below(3) * 10},
                    {"fontFamily", family[0]},
                    {"postscriptName", family[1]},
                    {"fontStyle", "Regular"},
                    {"align", "left"},
                    {"lineSpacing", m_random.Chance(50) ? 0 : 24}};
    }

    void AddText(Json &node) {
        static const char *const words[] = {"Hello",  "café", "Übersicht", "naïve",
                                            "größer", "写真", "🎨",         "plan"};
        // Just the length of this string is used: it counts UTF-16 units with dummy letters while
        // text collects the UTF-8 bytes.
        std::u16string text16;
        std::string text;
        Json ranges = Json::array();
        const int count = 1 + m_random.Below(5);
        for (int i = 0; i < count; ++i) {
            // The separating space belongs to the word after it, so the ranges join without gaps.
            // "Hello 🎨" gives 0 to 5 and 5 to 8: one unit for the space and two for the picture.
            const std::string word = std::string(i == 0 ? "" : " ") + words[m_random.Below(8)];
            const int from = static_cast<int>(text16.size());
            text += word;
            // Style ranges count UTF-16 units, as the text model does.
            for (std::size_t p = 0; p < word.size();) {
                const unsigned char lead = static_cast<unsigned char>(word[p]);
                // The first byte of a UTF-8 sequence tells its length. Sequences of four bytes lie
                // outside the basic plane and take two UTF-16 units, others take one, so "café" is
                // 5 bytes but 4 units.
                const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                text16.append(length == 4 ? 2 : 1, u'x');
                p += length;
            }
            ranges.push_back(Json{{"range", Json::array({from, static_cast<int>(text16.size())})},
                                  {"fill", m_random.Chance(80) ? SolidFill(m_random.Colour()) : MakeFill()},
                                  {"textStyles", TextStyles()}});
        }
        node["styleRanges"] = std::move(ranges);
        node["text"] = text;
    }

    Json MakeTriggers() {
        Json triggers = Json::array();
        static const char *const transitions[] = {"dissolve", "slideLeft", "push", "autoAnimate"};
        for (const auto &[artboard, nodeId] : m_triggerNodes) {
            // Chance stands first so that it is drawn for every trigger, whatever the number of
            // artboards. With a single artboard there is nowhere else to go, so the trigger leads
            // back.
            const bool back = m_random.Chance(20) || m_artboardIds.size() < 2;
            const Json destination =
                back ? Json("previous-artboard")
                     : Json(m_artboardIds[m_random.Below(static_cast<int>(m_artboardIds.size()))]);
            // The duration runs from 0.1 to 1.0 in tenths, so it is never zero.
            triggers.push_back(
                Json{{"containingArtboardId", artboard},
                     {"triggerNodeId", nodeId},
                     {"interactions",
                      Json::array({Json{{"destination", destination},
                                        {"transition", Json{{"type", transitions[m_random.Below(4)]},
                                                            {"duration", m_random.Below(10) / 10.0 + 0.1},
                                                            {"easing", "ease-out"}}}}})}});
        }
        return triggers;
    }

    Random m_random;
    int m_lastId = 0;
    double m_originX = 0;
    // The id of the artboard being filled, set by MakeArtboard before its first node is made.
    std::string m_current;
    std::vector<std::string> m_artboardIds;
    std::vector<std::pair<std::string, std::string>> m_triggerNodes;
};

} // namespace

GeneratedDocument GenerateDocument(int nodes, std::uint64_t seed) {
    // A new Generator for each call starts the ids at n1 with empty lists; Run does not reset
    // them, so one object serves one document.
    return Generator(seed).Run(nodes);
}

} // namespace brivan::standin
