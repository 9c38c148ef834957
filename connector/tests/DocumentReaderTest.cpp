/*
 * Feeds JSON text to DocumentReader and ProtocolJson and checks which record comes back, what its
 * members hold and which input ends in JsonReadException. A typical test reads one text, narrows
 * the returned pointer with dynamic_cast to the concrete record and compares its members. Later
 * tests move from single nodes and fills to whole documents and replies, then to depth, malformed
 * text and the lifetime of records kept after their document. The tests share no state, so they
 * can run in any order or alone.
 */
#include "document/DocumentReader.h"
#include "document/JsonReadException.h"
#include "protocol/ProtocolJson.h"
#include "support/DocumentGenerator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace brivan::xd {
namespace {

using ::testing::HasSubstr;

// The concrete C++ class of a node, as a value that a case table can hold. It is kept apart from
// ChildType because Shape, Rectangle and TextChild nodes all report ChildType::Shape.
enum class Record { Container, Artboard, Shape, Rectangle, TextChild };

// The order of the casts matters: an Artboard is also a Container, so asking for Container first
// would report artboards as plain containers.
Record RecordOf(const Child &node) {
    if (dynamic_cast<const Artboard *>(&node)) {
        return Record::Artboard;
    }
    if (dynamic_cast<const Container *>(&node)) {
        return Record::Container;
    }
    if (dynamic_cast<const Rectangle *>(&node)) {
        return Record::Rectangle;
    }
    if (dynamic_cast<const TextChild *>(&node)) {
        return Record::TextChild;
    }
    // A plain Shape ends up here, and so would a node of any class not asked for above. The result
    // therefore means "none of the other four".
    return Record::Shape;
}

// Two things are checked separately: the class of the record and the enumeration values stored in
// it. They can disagree, as for subType 0, which is stored as Text while the record stays a plain
// Shape.
TEST(DocumentReaderTest, NodeRecordFollowsTypeAndSubType) {
    struct Case {
        const char *json;
        Record record;
        ChildType type;
        // Empty stands for a subType that is absent or null.
        std::optional<ChildSubType> subType;
    };
    // The repeatGrid row puts "subType" before "type", so the reader can't depend on meeting the
    // type first. The last row shows that member names ignore case even where the text that picks
    // the record does not.
    const Case cases[] = {
        {R"({"type": "shape"})", Record::Shape, ChildType::Shape, std::nullopt},
        {R"({"type": "shape", "subType": "ellipse"})", Record::Shape, ChildType::Shape,
         ChildSubType::Ellipse},
        {R"({"type": "shape", "subType": "text"})", Record::TextChild, ChildType::Shape, ChildSubType::Text},
        {R"({"type": "shape", "subType": "rect"})", Record::Rectangle, ChildType::Shape, ChildSubType::Rect},
        // The record is picked by the exact text; the enumeration still reads it ignoring case.
        {R"({"type": "shape", "subType": "Text"})", Record::Shape, ChildType::Shape, ChildSubType::Text},
        {R"({"type": "shape", "subType": 0})", Record::Shape, ChildType::Shape, ChildSubType::Text},
        {R"({"type": "shape", "subType": null})", Record::Shape, ChildType::Shape, std::nullopt},
        {R"({"type": "container", "subType": "group"})", Record::Container, ChildType::Container,
         ChildSubType::Group},
        {R"({"subType": "repeatGrid", "type": "container"})", Record::Container, ChildType::Container,
         ChildSubType::RepeatGrid},
        {R"({"type": "artboard"})", Record::Artboard, ChildType::Artboard, std::nullopt},
        {R"({"TYPE": "shape", "SUBTYPE": "rect"})", Record::Rectangle, ChildType::Shape, ChildSubType::Rect},
    };
    for (const auto &c : cases) {
        const auto node = DocumentReader::ReadNode(c.json);
        // An assertion that stops the test, because the lines below dereference the node.
        ASSERT_NE(node, nullptr) << c.json;
        EXPECT_EQ(RecordOf(*node), c.record) << c.json;
        EXPECT_EQ(node->Type, c.type) << c.json;
        EXPECT_EQ(node->SubType, c.subType) << c.json;
    }
}

// "type" is stricter than "subType": case counts, a trailing blank counts, and a number is refused
// even though subType accepts 0. A "subType" alone does not imply a type, and a root that is an
// array or a string is no node.
TEST(DocumentReaderTest, NodeWithoutKnownTypeFails) {
    const char *cases[] = {
        R"({"type": "Container"})",
        R"({"type": "group"})",
        R"({"subType": "text"})",
        R"({"type": 0})",
        R"({"type": null})",
        R"([])",
        R"("shape")",
        R"({"type": "shape "})",
    };
    for (const char *json : cases) {
        EXPECT_THROW(DocumentReader::ReadNode(json), JsonReadException) << json;
    }
}

// Reads three enumerations of a stroke at once. Names match in any case and numbers select a
// member by value, such as joins 2 for Bevel.
TEST(DocumentReaderTest, EnumerationsReadNamesIgnoringCaseAndNumbers) {
    struct Case {
        // The inside of the stroke object, without its braces.
        const char *stroke;
        PositionType position;
        JoinsType joins;
        EndCapsType endCaps;
    };
    // The last row leaves out "endCaps" and expects None, so it also fixes the value of an absent
    // member.
    const Case cases[] = {
        {R"("position": "inside", "joins": "round", "endCaps": "square")", PositionType::Inside,
         JoinsType::Round, EndCapsType::Square},
        {R"("position": "OUTSIDE", "joins": "Bevel", "endCaps": "nOnE")", PositionType::Outside,
         JoinsType::Bevel, EndCapsType::None},
        {R"("position": 1, "joins": 2, "endCaps": 1)", PositionType::Inside, JoinsType::Bevel,
         EndCapsType::Round},
        {R"("position": 0, "joins": "miter")", PositionType::Center, JoinsType::Miter, EndCapsType::None},
    };
    for (const auto &c : cases) {
        // The three closing braces end the stroke, the styles and the node, in that order.
        const std::string json =
            std::string(R"({"type": "shape", "styles": {"stroke": {)") + c.stroke + "}}}";
        const auto shape = std::dynamic_pointer_cast<Shape>(DocumentReader::ReadNode(json));
        // Covers both a node that is no Shape and a stroke that was not read; either would make
        // the dereferences below invalid.
        ASSERT_TRUE(shape && shape->Styles.Stroke) << c.stroke;
        EXPECT_EQ(shape->Styles.Stroke->Position, c.position) << c.stroke;
        EXPECT_EQ(shape->Styles.Stroke->Joins, c.joins) << c.stroke;
        EXPECT_EQ(shape->Styles.Stroke->EndCaps, c.endCaps) << c.stroke;
    }
}

// Unlike an absent or null enumeration, a present one that matches no member is an error and does
// not fall back to a default. That holds for names, for numbers without a member (10, -1), for
// fractions and booleans, and also when the value sits inside a nested stroke.
TEST(DocumentReaderTest, EnumerationOutsideItsMembersFails) {
    const char *cases[] = {
        R"({"type": "shape", "subType": "circle"})",
        R"({"type": "shape", "subType": 10})",
        R"({"type": "shape", "subType": -1})",
        R"({"type": "shape", "subType": 1.5})",
        R"({"type": "shape", "subType": true})",
        R"({"type": "shape", "styles": {"stroke": {"position": "middle"}}})",
        R"({"type": "shape", "styles": {"stroke": {"type": 1}}})",
        R"({"type": "shape", "styles": {"stroke": {"joins": "round "}}})",
    };
    for (const char *json : cases) {
        EXPECT_THROW(DocumentReader::ReadNode(json), JsonReadException) << json;
    }
}

// Neighbouring members get different values, such as 1, 2, 3, 4 for the corners, so that two
// members read into each other's place would show. The text also holds a member the reader does
// not know, with nested content, which has to be skipped without an error.
TEST(DocumentReaderTest, ReadsEveryMemberOfANode) {
    const auto node = DocumentReader::ReadNode(R"({
        "id": "r1", "type": "shape", "subType": "rect", "name": "Button", "userNamed": true,
        "bounds": {"x": 1.5, "y": -2, "w": 100, "h": 40},
        "VisualBounds": {"X": 1, "Y": -3, "W": 101, "H": 42},
        "opacity": 0.5, "locked": true, "selected": false, "visible": false, "markedForExport": true,
        "cornerRadius": {"tl": 1, "tr": 2, "bl": 3, "br": 4},
        "styles": {
            "fill": {"type": "solid", "enabled": true, "color": 4278190335},
            "stroke": {"weight": 2.5, "color": {"value": 255}, "enabled": true, "miterLimit": 4},
            "shadow": {"enabled": true, "blur": 6, "offset": [3, -4], "color": 2147483648},
            "textStyles": {"fontSize": 12.5, "fontFamily": "Inter"}
        },
        "unknownMember": {"anything": [1, 2, 3]}
    })");
    const auto *rect = dynamic_cast<const Rectangle *>(node.get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->Id, "r1");
    EXPECT_EQ(rect->Name, "Button");
    EXPECT_TRUE(rect->UserNamed);
    // The JSON names are short, and "w" and "h" land in Width and Height. "VisualBounds" is
    // written with capitals throughout and is still found.
    EXPECT_EQ(rect->Bounds.X, 1.5);
    EXPECT_EQ(rect->Bounds.Y, -2);
    EXPECT_EQ(rect->Bounds.Width, 100);
    EXPECT_EQ(rect->Bounds.Height, 40);
    EXPECT_EQ(rect->VisualBounds.Y, -3);
    EXPECT_EQ(rect->VisualBounds.Height, 42);
    EXPECT_FLOAT_EQ(rect->Opacity, 0.5f);
    EXPECT_TRUE(rect->Locked);
    // Selected is optional, so the comparison demands a value that is present and false; an empty
    // one would not be equal to false.
    EXPECT_EQ(rect->Selected, false);
    EXPECT_FALSE(rect->Visible);
    EXPECT_TRUE(rect->MarkedForExport);
    ASSERT_TRUE(rect->CornerRadius);
    EXPECT_EQ(rect->CornerRadius->TopLeft, 1);
    EXPECT_EQ(rect->CornerRadius->TopRight, 2);
    EXPECT_EQ(rect->CornerRadius->BottomLeft, 3);
    EXPECT_EQ(rect->CornerRadius->BottomRight, 4);
    const auto *fill = dynamic_cast<const SolidFill *>(rect->Styles.Fill.get());
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->Enabled);
    // 4278190335 is 0xFF0000FF: alpha 255, blue 255. The number exceeds the signed 32-bit range,
    // so colours have to be read as unsigned.
    EXPECT_EQ(fill->Color.Argb(), 4278190335);
    ASSERT_TRUE(rect->Styles.Stroke);
    EXPECT_EQ(rect->Styles.Stroke->Weight, 2.5);
    // This colour is written as an object with a "value", while the fill and the shadow use a bare
    // number; both forms are accepted.
    EXPECT_EQ(rect->Styles.Stroke->Color.Blue, 255);
    EXPECT_EQ(rect->Styles.Stroke->MiterLimit, 4);
    ASSERT_TRUE(rect->Styles.Shadow);
    EXPECT_EQ(rect->Styles.Shadow->Blur, 6);
    EXPECT_EQ(rect->Styles.Shadow->Offset, (std::vector<std::int32_t>{3, -4}));
    // 2147483648 is 0x80000000, whose top byte 0x80 gives alpha 128.
    EXPECT_EQ(rect->Styles.Shadow->Color.Alpha, 128);
    ASSERT_TRUE(rect->Styles.TextStyles);
    EXPECT_EQ(rect->Styles.TextStyles->FontFamily, "Inter");
}

// A null member is treated like one that is not there at all: "visible" stays true rather than
// turning false, the optional members stay empty and the fill pointer stays null.
TEST(DocumentReaderTest, AbsentMembersKeepTheirDefaults) {
    const auto node = DocumentReader::ReadNode(
        R"({"type": "shape", "subType": "rect", "visible": null, "cornerRadius": null, "styles": {"fill": null, "stroke": null}})");
    const auto *rect = dynamic_cast<const Rectangle *>(node.get());
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(rect->Visible) << "a node without \"visible\" is visible";
    EXPECT_FALSE(rect->Selected.has_value());
    EXPECT_FALSE(rect->CornerRadius.has_value());
    EXPECT_EQ(rect->Styles.Fill, nullptr);
    EXPECT_FALSE(rect->Styles.Stroke.has_value());
    // isNull tells a string that was never set from one that was set to empty text.
    EXPECT_TRUE(rect->Id.isNull());
}

// Replacing means the earlier value is dropped, not merged or extended. The second "styles" has
// only a stroke, so the fill and text styles of the first must be gone, and the two earlier style
// ranges give way to the single [0, 3].
TEST(DocumentReaderTest, RepeatedMemberReplacesTheEarlierOne) {
    const auto node = DocumentReader::ReadNode(R"({"type": "shape", "subType": "text",
        "styles": {"fill": {"type": "solid", "color": 1}, "textStyles": {"fontFamily": "Inter"}},
        "styles": {"stroke": {"weight": 2}},
        "styleRanges": [{"range": [0, 1]}, {"range": [1, 2]}], "styleRanges": [{"range": [0, 3]}]})");
    const auto *text = dynamic_cast<const TextChild *>(node.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Styles.Fill, nullptr);
    EXPECT_FALSE(text->Styles.TextStyles.has_value());
    ASSERT_TRUE(text->Styles.Stroke.has_value());
    EXPECT_EQ(text->Styles.Stroke->Weight, 2);
    ASSERT_EQ(text->StyleRanges.size(), 1u);
    EXPECT_EQ(text->StyleRanges[0].Range, (std::vector<std::int32_t>{0, 3}));
}

// A text node carries its characters once and its formatting per range, where a range has its own
// fill and text styles, read by the same rules as those of a node.
TEST(DocumentReaderTest, ReadsTextWithItsStyleRanges) {
    const auto node = DocumentReader::ReadNode(R"({
        "type": "shape", "subType": "text", "text": "Hello",
        "styleRanges": [{"range": [0, 5], "fill": {"type": "solid", "color": 255},
                         "textStyles": {"fontSize": 14, "charSpacing": 10, "postscriptName": "Inter-Bold",
                                        "fontStyle": "Bold", "align": "center", "lineSpacing": 20}}]
    })");
    const auto *text = dynamic_cast<const TextChild *>(node.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text, "Hello");
    ASSERT_EQ(text->StyleRanges.size(), 1u);
    // A reference into the node's own list, valid only while the node is alive.
    const auto &range = text->StyleRanges[0];
    EXPECT_EQ(range.Range, (std::vector<std::int32_t>{0, 5}));
    ASSERT_NE(dynamic_cast<const SolidFill *>(range.Fill.get()), nullptr);
    ASSERT_TRUE(range.TextStyles);
    EXPECT_EQ(range.TextStyles->FontSize, 14);
    EXPECT_EQ(range.TextStyles->CharSpacing, 10);
    EXPECT_EQ(range.TextStyles->PostscriptName, "Inter-Bold");
    EXPECT_EQ(range.TextStyles->FontStyle, "Bold");
    EXPECT_EQ(range.TextStyles->Align, "center");
    EXPECT_EQ(range.TextStyles->LineSpacing, 20);
}

// Values are not converted between kinds: "1" is no number and 7 is no string.
TEST(DocumentReaderTest, MembersOfTheWrongKindFail) {
    // Some rows fail on range rather than kind: 1e300 is too large for a float opacity, and
    // 4294967296 is 2 to the power of 32, past a 32-bit integer. Null stands for absence as a
    // member but is refused as an element of a list. The last row shows that an error in a child's
    // fill fails the whole read.
    const char *cases[] = {
        R"({"type": "shape", "visible": "yes"})",
        R"({"type": "shape", "id": 7})",
        R"({"type": "shape", "bounds": [1, 2]})",
        R"({"type": "shape", "bounds": {"x": "1"}})",
        R"({"type": "shape", "opacity": 1e300})",
        R"({"type": "shape", "subType": "text", "styleRanges": [{"range": [1.5]}]})",
        R"({"type": "shape", "subType": "text", "styleRanges": [{"range": [4294967296]}]})",
        R"({"type": "shape", "subType": "text", "styleRanges": {}})",
        R"({"type": "shape", "styles": {"shadow": {"offset": [null]}}})",
        R"({"type": "container", "children": [null]})",
        R"({"type": "container", "children": {"type": "shape"}})",
        R"({"type": "container", "children": [{"type": "shape", "styles": {"fill": {"type": "pattern"}}}]})",
    };
    for (const char *json : cases) {
        EXPECT_THROW(DocumentReader::ReadNode(json), JsonReadException) << json;
    }
}

// Both gradient types share the LinearGradient record, so code that needs to tell a radial
// gradient from a linear one has to look at Type, not at the class.
TEST(DocumentReaderTest, FillRecordFollowsItsType) {
    const auto gradient = DocumentReader::ReadFill(R"({"type": "radialGradient", "enabled": true,
        "colorStops": [{"color": 4278190080, "position": 0}, {"color": {"value": 4294967295}, "position": 1}],
        "x1": 0.1, "x2": 0.9, "y1": 0.2, "y2": 0.8})");
    const auto *linear = dynamic_cast<const LinearGradient *>(gradient.get());
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->Type, FillType::RadialGradient);
    ASSERT_EQ(linear->ColorStops.size(), 2u);
    EXPECT_EQ(linear->ColorStops[1].Color.Argb(), 4294967295);
    EXPECT_EQ(linear->ColorStops[1].Position, 1);
    EXPECT_EQ(linear->X1, 0.1);
    EXPECT_EQ(linear->X2, 0.9);
    EXPECT_EQ(linear->Y1, 0.2);
    EXPECT_EQ(linear->Y2, 0.8);

    const auto image = DocumentReader::ReadFill(
        R"({"type": "image", "scaleBehavior": "cover", "originalWidth": 640, "originalHeight": 480})");
    const auto *picture = dynamic_cast<const Image *>(image.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Type, FillType::Image);
    EXPECT_EQ(picture->ScaleBehavior, "cover");
    EXPECT_EQ(picture->OriginalWidth, 640);
    EXPECT_EQ(picture->OriginalHeight, 480);

    // The type alone is enough for a fill; the other members are optional.
    const auto linearFill = DocumentReader::ReadFill(R"({"type": "linearGradient"})");
    EXPECT_EQ(linearFill->Type, FillType::LinearGradient);
    EXPECT_NE(dynamic_cast<const LinearGradient *>(linearFill.get()), nullptr);
}

// Only ASCII letters fold: a name that differs from a member's in any other byte, or runs on past
// it, is not that member.
TEST(DocumentReaderTest, MemberNamesFoldOnlyAsciiLetters) {
    struct Case {
        const char *member;
        // 5 if the name was taken for x1, otherwise 0, the value of an X1 that was not read.
        double x1;
    };
    // The near misses target shortcuts in case folding. The digit 1 is 0x31, and setting the case
    // bit 0x20 on 0x11 gives 0x31 as well, so folding non-letters would match the third row. In
    // the last row, U+00D8 differs from "X" (0x58) only in its top bit.
    const Case cases[] = {
        {R"("x1")", 5},
        {R"("X1")", 5},
        {R"("x\u0011")", 0},  // the digit's byte without its case bit
        {R"("X1\u0000")", 0}, // a name that runs on
        {R"("x1x1x1x1x1x1x1x1x1")", 0},
        {R"("\u00d81")", 0}, // a letter outside ASCII
    };
    for (const Case &c : cases) {
        const std::string json = std::string(R"({"type": "linearGradient", )") + c.member + ": 5}";
        const auto fill = DocumentReader::ReadFill(json);
        // Casting to a reference throws when the fill is of another class, so no null check is
        // needed.
        EXPECT_EQ(dynamic_cast<const LinearGradient &>(*fill).X1, c.x1) << json;
    }
    // The first two names are the same member and the later one, false, wins. The third is one
    // letter longer, so its true must not count.
    const auto node = DocumentReader::ReadNode(
        R"({"type": "shape", "MARKEDFOREXPORT": true, "markedForExporT": false, "markedForExports": true})");
    EXPECT_FALSE(node->MarkedForExport);
}

// Fill types are matched exactly, as node types are, and there is no default: an object without a
// type fails, as does a null root. A known type does not help if one of its members, here the
// colour, has the wrong kind.
TEST(DocumentReaderTest, FillOfUnknownTypeFails) {
    const char *cases[] = {R"({"type": "Solid"})",
                           R"({"type": "pattern"})",
                           R"({})",
                           R"({"type": 0})",
                           R"({"type": "solid", "color": "red"})",
                           R"(null)"};
    for (const char *json : cases) {
        EXPECT_THROW(DocumentReader::ReadFill(json), JsonReadException) << json;
    }
}

// Follows one branch through three levels, artboard, group and text, to show that children get
// their own record class at each level. The pasteboard takes a shape directly, without an artboard
// around it.
TEST(DocumentReaderTest, ReadsADocumentWithArtboardsAndPasteboard) {
    const auto document = DocumentReader::ReadDocument(R"({
        "version": "1.0",
        "artboards": [{"id": "a1", "type": "artboard", "styles": {"fill": {"type": "solid", "color": 1}},
                       "children": [{"id": "g", "type": "container", "subType": "group",
                                     "children": [{"id": "t", "type": "shape", "subType": "text"}]}]}],
        "pasteboard": [{"id": "p", "type": "shape", "subType": "path"}]
    })");
    EXPECT_EQ(document.Version, "1.0");
    ASSERT_EQ(document.Artboards.size(), 1u);
    const auto &artboard = *document.Artboards[0];
    EXPECT_EQ(artboard.Id, "a1");
    EXPECT_NE(artboard.Styles.Fill, nullptr);
    ASSERT_EQ(artboard.Children.size(), 1u);
    const auto *group = dynamic_cast<const Container *>(artboard.Children[0].get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Children.size(), 1u);
    EXPECT_NE(dynamic_cast<const TextChild *>(group->Children[0].get()), nullptr);
    ASSERT_EQ(document.Pasteboard.size(), 1u);
    EXPECT_EQ(document.Pasteboard[0]->SubType, ChildSubType::Path);
}

// A member that appears twice, in any case, counts once: the later one wins, whole, for plain
// values, for the type that picks the record and for nested records alike.
TEST(DocumentReaderTest, ARepeatedMemberIsReadFromItsLastOccurrence) {
    // The first "type" says container and the later "Type" says shape, so a reader that created
    // its record on the first one would return the wrong class. The second "bounds" has no "y",
    // which therefore has to be 0 and not the earlier 2.
    const auto node = DocumentReader::ReadNode(R"({
        "type": "container", "id": "first", "Type": "shape", "ID": "last",
        "bounds": {"x": 1, "y": 2}, "bounds": {"x": 3},
        "subType": "rect", "subType": "text", "text": "old", "TEXT": "new"
    })");
    const auto *text = dynamic_cast<const TextChild *>(node.get());
    ASSERT_NE(text, nullptr) << "the record does not follow the last \"type\"";
    EXPECT_EQ(text->Type, ChildType::Shape);
    EXPECT_EQ(text->SubType, ChildSubType::Text);
    EXPECT_EQ(text->Id, "last");
    EXPECT_EQ(text->Text, "new");
    EXPECT_EQ(text->Bounds.X, 3);
    EXPECT_EQ(text->Bounds.Y, 0) << "the two records were merged";

    // The same rule one level up, for the document member of a reply.
    const auto reply = ProtocolJson::ReadReply<GetDocumentResponse>(
        R"({"document":{"version":"1"},"Document":{"version":"2","artboards":[]}})");
    EXPECT_EQ(reply.Document.Version, "2");
}

// A reply held in a string with room to spare is parsed where it lies; whatever that room holds
// past the reply's end is no part of it.
TEST(DocumentReaderTest, RoomPastTheReplysEndIsNotRead) {
    // Returns the reply in a string whose spare capacity still holds the given text. The reserve
    // comes before the resize because growing the storage copies only the current contents; after
    // the resize it would leave the extra text behind. Shrinking puts a terminator over the first
    // leftover byte and leaves the rest in place.
    const auto held = [](const std::string &reply, const std::string &after) {
        std::string text = reply + after;
        text.reserve(text.size() + 256);
        text.resize(reply.size());
        return text;
    };
    const std::string whole =
        R"({"document": {"version": "3", "artboards": [{"id": "a", "type": "artboard"}]}})";
    // Blanks, quotes and closing brackets: characters that a parser running past the end could
    // skip, take as the start of a string or use to close open values.
    for (const std::string &after :
         {std::string(200, ' '), std::string(200, '"'), std::string("]}}") + std::string(200, '}')}) {
        const auto reply = ProtocolJson::ReadReply<GetDocumentResponse>(held(whole, after));
        EXPECT_EQ(reply.Document.Version, "3");
        ASSERT_EQ(reply.Document.Artboards.size(), 1u);

        // The last three characters, "]}}", are cut off and placed just behind the end. The text
        // is now incomplete, and the read has to fail instead of borrowing them.
        const std::string cut = whole.substr(0, whole.size() - 3);
        EXPECT_THROW(ProtocolJson::ReadReply<GetDocumentResponse>(held(cut, "]}}")), JsonReadException);
    }
}

// A container is valid as a node, but the "artboards" list accepts no other class than Artboard.
TEST(DocumentReaderTest, ArtboardsHoldOnlyArtboards) {
    EXPECT_THROW(DocumentReader::ReadDocument(R"({"artboards": [{"type": "container"}]})"),
                 JsonReadException);
}

// Builds a chain of containers in which each holds the next. The outermost is n1 and the
// innermost, whose children list is empty, is named after the number of levels: Nested(2) puts n2
// inside n1.
std::string Nested(int levels) {
    std::string json;
    for (int i = 1; i <= levels; ++i) {
        json += R"({"id": "n)" + std::to_string(i) + R"(", "type": "container", "children": [)";
    }
    for (int i = 1; i <= levels; ++i) {
        json += "]}";
    }
    return json;
}

// The root counts as level 1, so a chain of exactly MaxNodeDepth containers is still read.
TEST(DocumentReaderTest, DepthIsCappedWithTheNodeNamed) {
    EXPECT_NO_THROW(DocumentReader::ReadNode(Nested(DocumentReader::MaxNodeDepth)));
    try {
        DocumentReader::ReadNode(Nested(DocumentReader::MaxNodeDepth + 1));
        FAIL() << "a tree one level too deep was read";
    } catch (const JsonReadException &e) {
        // The message has to name the first node beyond the limit. 'n513' corresponds to a
        // MaxNodeDepth of 512, so the literal has to change along with the constant.
        EXPECT_THAT(e.what(), HasSubstr("'n513'"));
    }
    // Far deeper text stops in the parser, before any recursion.
    EXPECT_THROW(DocumentReader::ReadNode(Nested(100000)), JsonReadException);
}

TEST(DocumentReaderTest, MalformedTextFails) {
    // In order: no text, an unclosed object, a trailing comma, a byte that is not valid UTF-8, a
    // cut-off literal, and text after a complete value.
    const char *cases[] = {
        "", "{", R"({"type": "shape",})", "{\"type\": \"sh\xff\"}", "nul", R"({"type": "shape"} x)"};
    for (const char *json : cases) {
        EXPECT_THROW(DocumentReader::ReadNode(json), JsonReadException) << json;
    }
}

// Counts the given nodes and all their descendants. Only containers, artboards included, have
// children to descend into; the recursion goes as deep as the tree, which the reader has capped.
int CountNodes(const std::vector<ChildPtr> &nodes) {
    int count = 0;
    for (const auto &node : nodes) {
        ++count;
        if (const auto *container = dynamic_cast<const Container *>(node.get())) {
            count += CountNodes(container->Children);
        }
    }
    return count;
}

TEST(DocumentReaderTest, ReadsEveryNodeOfAGeneratedDocument) {
    for (const int nodes : {1, 100, 5000}) {
        const auto reply =
            ProtocolJson::ReadReply<GetDocumentResponse>(test::GenerateDocumentReply(42, nodes));
        // Copied into a list of ChildPtr, the type CountNodes takes. The artboards themselves are
        // therefore part of the expected total.
        const std::vector<ChildPtr> artboards(reply.Document.Artboards.begin(),
                                              reply.Document.Artboards.end());
        EXPECT_EQ(CountNodes(artboards), nodes) << nodes << " nodes";
    }
}

// Records share the memory of their read: any node or fill kept from a document stays whole after
// the document is gone, whichever thread lets go of what last.
TEST(DocumentReaderTest, KeptRecordsOutliveTheirDocument) {
    // Declared outside the block so that they outlive the reply and the local pointers in it.
    ChildPtr last;
    FillPtr fill;
    {
        auto reply = ProtocolJson::ReadReply<GetDocumentResponse>(test::GenerateDocumentReply(7, 3000));
        std::shared_ptr<Container> container = reply.Document.Artboards.back();
        // Follows the last child downwards. The walk ends at a leaf or at a container without
        // children, and "last" then holds that node, far from the root that owned it.
        while (!container->Children.empty()) {
            last = container->Children.back();
            const auto inner = std::dynamic_pointer_cast<Container>(last);
            if (!inner) {
                break;
            }
            container = inner;
        }
        ASSERT_NE(last, nullptr);
        fill = reply.Document.Artboards.front()->Styles.Fill;
        ASSERT_NE(fill, nullptr);
        // The reply is moved into the thread and released there, so the document's own references
        // go away on a thread other than the one that read it. "mutable" is needed to assign to
        // the captured value, and the join makes sure the release is over before the checks begin.
        std::thread([gone = std::move(reply)]() mutable { gone = {}; }).join();
    }
    EXPECT_TRUE(last->Id.startsWith("node-")) << last->Id.toStdString();
    EXPECT_TRUE(last->Name.startsWith("Layer ")) << last->Name.toStdString();
    EXPECT_TRUE(fill->Enabled);
    // Lets go of the node on another thread as well; the fill, now the only record still held
    // here, must stay readable.
    std::thread([&] { last.reset(); }).join();
    EXPECT_TRUE(fill->Enabled);
}

} // namespace
} // namespace brivan::xd
