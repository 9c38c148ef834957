/*
 * Turns a parsed simdjson tree into the document model. Parse gives the root element, and
 * ReadDocument, ReadNode and ReadFill each open one ReadContext, whose text pool, record pool and
 * member lists serve the records read below it. Nodes and fills take two steps: CollectMembers
 * walks the object once to find its kind and keep its known members, then the record is made and
 * filled from them. Records of a fixed kind are filled directly while ForEachMember walks them.
 * Input of the wrong shape ends in Fail, and the parser must outlive the whole read.
 */
#include "document/DomReader.h"

#include "document/DocumentReader.h"
#include "document/JsonRead.h"
#include "document/MemberNames.h"
#include "document/RecordPool.h"

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <unordered_map>

namespace brivan::xd::DomReader {

namespace {

using JsonRead::Fail;
using JsonRead::ForEachMember;
using JsonRead::KeyIs;
using JsonRead::MemberNames;
using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;

// Each level of nodes adds an object and a "children" array; the margin covers the reply's own
// envelope, so the node cap, with its clearer message, is reached before the parser's.
constexpr std::size_t MaxJsonDepth = 2 * DocumentReader::MaxNodeDepth + 64;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The what text opens the error message, so callers pass a phrase such as "A node", which gives "A
// node must be a JSON object".
object AsObject(element value, std::string_view what) {
    object result;
    if (value.get(result) != simdjson::SUCCESS) {
        Fail(std::string(what) + " must be a JSON object");
    }
    return result;
}

// The elements of an array member, each read by read, in order.
template <typename Read> auto ReadArray(element value, std::string_view name, Read read) {
    array items;
    if (value.get(items) != simdjson::SUCCESS) {
        Fail(Quoted(name) + " must be an array");
    }
    // The element type follows from what read returns, so passing ReadColorStop gives a vector of
    // ColorStop.
    std::vector<std::invoke_result_t<Read &, element>> result;
    // Only a hint: simdjson caps the size it reports for very large arrays, and push_back grows
    // the vector beyond it.
    result.reserve(items.size());
    for (element item : items) {
        result.push_back(read(item));
    }
    return result;
}

// Gives a view into the parser's memory without copying; it must not be kept beyond the parser's
// life.
std::string_view TextView(element value, std::string_view name) {
    std::string_view text;
    if (value.get(text) != simdjson::SUCCESS) {
        Fail(Quoted(name) + " must be text");
    }
    return text;
}

QString Text(element value, std::string_view name) {
    const std::string_view text = TextView(value, name);
    // The length is passed along because JSON text can hold an escaped null character, which would
    // otherwise end the copy early.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Texts that recur all over a document (font names and styles, alignments, scale behaviours) are made once
// per read and shared: allocating a copy of every occurrence is a large part of reading a big document. The
// keys view the parser's own copy of the text, which outlives the read.
class TextPool {
public:
    QString Text(element value, std::string_view name) {
        const std::string_view text = TextView(value, name);
        // Looked up by view first, so a text met before costs no conversion from UTF-8 and no
        // allocation.
        auto found = m_texts.find(text);
        if (found == m_texts.end()) {
            found = m_texts.emplace(text, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
                        .first;
        }
        // QString is implicitly shared: the copy only raises a reference count, and changing it
        // later detaches it without touching the pooled text.
        return found->second;
    }

private:
    std::unordered_map<std::string_view, QString> m_texts;
};

// MemberNames is given the names alone, so position ties a name to its enumerator: "subtype" is
// third in NodeKeys and means SubType. Change both lists together, and keep Other after the named
// ones as the answer for an unknown name.
enum class NodeKey {
    Id,
    Type,
    SubType,
    Bounds,
    VisualBounds,
    UserNamed,
    Opacity,
    Name,
    Locked,
    Selected,
    Visible,
    MarkedForExport,
    Children,
    Styles,
    CornerRadius,
    StyleRanges,
    Text,
    Other
};
// Names are written in lower case because the lookup ignores the case of the JSON key:
// "visualBounds" finds VisualBounds.
constexpr MemberNames<NodeKey> NodeKeys({"id", "type", "subtype", "bounds", "visualbounds", "usernamed",
                                         "opacity", "name", "locked", "selected", "visible",
                                         "markedforexport", "children", "styles", "cornerradius",
                                         "styleranges", "text"});

// One set of keys covers the solid, gradient and image fills together, since the kind is not yet
// known while the members are collected. ReadFill later skips those that its kind does not carry.
enum class FillKey {
    Type,
    Enabled,
    Color,
    ColorStops,
    X1,
    X2,
    Y1,
    Y2,
    ScaleBehavior,
    OriginalWidth,
    OriginalHeight,
    Other
};
constexpr MemberNames<FillKey> FillKeys({"type", "enabled", "color", "colorstops", "x1", "x2", "y1", "y2",
                                         "scalebehavior", "originalwidth", "originalheight"});

// A member of a record, found by the walk that also finds the record's kind and kept for the
// reading after it.
template <typename Key> struct FoundMember {
    Key key;
    // The spelling found in the JSON, not the lower-case one, so error messages quote the member
    // as it was sent.
    std::string_view name;
    element value;
};

// The walk: adds the record's known members that are not null to members, in their order, and gives
// the text of each selector member (the last of a repeated one counts; empty when absent or not text).
template <typename Key, std::size_t Count>
std::array<std::string_view, Count> CollectMembers(object record, const MemberNames<Key> &names,
                                                   const std::array<Key, Count> &selectors,
                                                   std::vector<FoundMember<Key>> &members) {
    // For {"type":"shape","subType":"rect","name":null} with the selectors Type and SubType this
    // returns "shape" and "rect" and adds two members; the null name is dropped.
    std::array<std::string_view, Count> texts{};
    for (auto field : record) {
        const Key key = names.Find(field.key);
        if (key == Key::Other) {
            continue;
        }
        // A selector is noted here and still kept as a member below, because the record's own Type
        // and SubType fields are filled from the members later.
        for (std::size_t i = 0; i < Count; ++i) {
            if (key == selectors[i]) {
                std::string_view text;
                // Overwritten even when the value is not text: "type":"shape" followed by "type":5
                // leaves an empty selector, and the record then has no known kind.
                texts[i] = field.value.get(text) == simdjson::SUCCESS ? text : std::string_view();
            }
        }
        // Leaving out nulls here means that a member given as null keeps the default of its field,
        // just like an absent one.
        if (!field.value.is_null()) {
            members.push_back({key, field.key, field.value});
        }
    }
    return texts;
}

// What one read shares across the records it makes.
struct ReadContext {
    TextPool texts;
    // Held for the whole read; dereferencing it gives the pool in which MakeNode and ReadFill make
    // their records.
    RecordPool::Lease records = RecordPool::Open();
    // The members of the records being read, the innermost last.
    std::vector<FoundMember<NodeKey>> nodeMembers;
    // A list of its own, because fills have another key type and are read while the members of
    // their node are still in use.
    std::vector<FoundMember<FillKey>> fillMembers;
};

// Declared ahead because ReadStyles and ReadStyleRange need it before its definition further down.
FillPtr ReadFill(element value, ReadContext &context);

bool Bool(element value, std::string_view name) {
    bool result = false;
    if (value.get(result) != simdjson::SUCCESS) {
        Fail(Quoted(name) + " must be true or false");
    }
    return result;
}

// simdjson converts whole numbers here as well, so 4 and 4.0 both give 4.0.
double Double(element value, std::string_view name) {
    double result = 0;
    if (value.get(result) != simdjson::SUCCESS) {
        Fail(Quoted(name) + " must be a number");
    }
    return result;
}

float Float(element value, std::string_view name) {
    const double result = Double(value, name);
    // Checked before the cast, since converting a double beyond the float range is undefined
    // behaviour: 1e39 fails the read, while mere loss of precision is accepted.
    if (std::abs(result) > std::numeric_limits<float>::max()) {
        Fail(Quoted(name) + " is out of range");
    }
    return static_cast<float>(result);
}

std::int32_t Int32(element value, std::string_view name) {
    constexpr double Low = std::numeric_limits<std::int32_t>::min();
    constexpr double High = std::numeric_limits<std::int32_t>::max();
    // Whole numbers written with a fraction part ("4.0") are accepted; anything else is not.
    const double number = Double(value, name);
    // A double holds every 32-bit integer exactly, so these comparisons lose nothing: 2147483647
    // passes, 2147483648 and 1.5 fail. The check also has to come before the cast, which is
    // undefined for values out of range.
    if (number != std::trunc(number) || number < Low || number > High) {
        Fail(Quoted(name) + " must be a 32-bit integer");
    }
    return static_cast<std::int32_t>(number);
}

// Entries are reported under the name of the array, so a bad entry in "range" reads as 'range'
// must be a 32-bit integer.
std::vector<std::int32_t> Int32s(element value, std::string_view name) {
    return ReadArray(value, name, [&](element item) { return Int32(item, name); });
}

// An enumeration by its member name (ignoring case) or by its number; lowerNames are in value order.
template <typename Enum, std::size_t N>
Enum ReadEnum(element value, std::string_view name, const std::array<std::string_view, N> &lowerNames) {
    std::string_view text;
    if (value.get(text) == simdjson::SUCCESS) {
        for (std::size_t i = 0; i < N; ++i) {
            if (KeyIs(text, lowerNames[i])) {
                // The position in the list is the value: "Round" matches index 1 of JoinsTypeNames
                // and gives the enumerator numbered 1.
                return static_cast<Enum>(i);
            }
        }
        // Text is matched against the names only, so a number in quotes such as "1" ends here as
        // an unknown value.
        Fail(Quoted(name) + " has the unknown value " + Quoted(text));
    }
    std::int64_t number = -1;
    // Valid numbers run from 0 to N - 1, which leaves only 0 for the single border type. Unlike
    // Int32, this refuses a number written with a fraction part, such as 1.0.
    if (value.get(number) != simdjson::SUCCESS || number < 0 || number >= static_cast<std::int64_t>(N)) {
        Fail(Quoted(name) + " must be one of its names or numbers");
    }
    return static_cast<Enum>(number);
}

// ReadEnum casts the index to the enumeration, so the order in these lists must follow the
// numbering of the enumeration each is read with. A name inserted in the middle would shift the
// meaning of all after it.
constexpr std::array<std::string_view, 3> ChildTypeNames{"container", "artboard", "shape"};
constexpr std::array<std::string_view, 10> ChildSubTypeNames{
    "text", "rect", "repeatgrid", "group", "ellipse", "line", "path", "maskgroup", "booleanpath", "symbol"};
constexpr std::array<std::string_view, 4> FillTypeNames{"solid", "lineargradient", "radialgradient", "image"};
constexpr std::array<std::string_view, 3> PositionTypeNames{"center", "inside", "outside"};
constexpr std::array<std::string_view, 3> JoinsTypeNames{"miter", "round", "bevel"};
constexpr std::array<std::string_view, 3> EndCapsTypeNames{"none", "round", "square"};
constexpr std::array<std::string_view, 1> BorderTypeNames{"solid"};

enum class BoundsKey { X, Y, W, H, Other };
constexpr MemberNames<BoundsKey> BoundsKeys({"x", "y", "w", "h"});

// Serves "bounds" and "visualBounds" alike. A side that is absent keeps the default of Bounds.
Bounds ReadBounds(element value) {
    Bounds bounds;
    ForEachMember(value, "bounds", [&](std::string_view key, element member) {
        switch (BoundsKeys.Find(key)) {
        case BoundsKey::X:
            bounds.X = Double(member, key);
            break;
        case BoundsKey::Y:
            bounds.Y = Double(member, key);
            break;
        case BoundsKey::W:
            bounds.Width = Double(member, key);
            break;
        case BoundsKey::H:
            bounds.Height = Double(member, key);
            break;
        case BoundsKey::Other:
            break;
        }
    });
    return bounds;
}

// The order is top left, top right, bottom left, bottom right, not clockwise; the names below must
// keep to it.
enum class CornerRadiusKey { TopLeft, TopRight, BottomLeft, BottomRight, Other };
constexpr MemberNames<CornerRadiusKey> CornerRadiusKeys({"tl", "tr", "bl", "br"});

CornerRadius ReadCornerRadius(element value) {
    CornerRadius radius;
    ForEachMember(value, "cornerRadius", [&](std::string_view key, element member) {
        switch (CornerRadiusKeys.Find(key)) {
        case CornerRadiusKey::TopLeft:
            radius.TopLeft = Double(member, key);
            break;
        case CornerRadiusKey::TopRight:
            radius.TopRight = Double(member, key);
            break;
        case CornerRadiusKey::BottomLeft:
            radius.BottomLeft = Double(member, key);
            break;
        case CornerRadiusKey::BottomRight:
            radius.BottomRight = Double(member, key);
            break;
        case CornerRadiusKey::Other:
            break;
        }
    });
    return radius;
}

enum class TextStylesKey {
    FontSize,
    CharSpacing,
    FontFamily,
    PostscriptName,
    FontStyle,
    Align,
    LineSpacing,
    Other
};
constexpr MemberNames<TextStylesKey> TextStylesKeys({"fontsize", "charspacing", "fontfamily",
                                                     "postscriptname", "fontstyle", "align", "linespacing"});

// Needs only the text pool, as it makes no pooled records. The four texts go through the pool
// because the same fonts and alignments return in node after node.
TextStyles ReadTextStyles(element value, TextPool &texts) {
    TextStyles styles;
    ForEachMember(value, "textStyles", [&](std::string_view key, element member) {
        switch (TextStylesKeys.Find(key)) {
        case TextStylesKey::FontSize:
            styles.FontSize = Double(member, key);
            break;
        case TextStylesKey::CharSpacing:
            // Character and line spacing must be whole numbers: 1.5 fails the read here, whereas
            // FontSize accepts it.
            styles.CharSpacing = Int32(member, key);
            break;
        case TextStylesKey::FontFamily:
            styles.FontFamily = texts.Text(member, key);
            break;
        case TextStylesKey::PostscriptName:
            styles.PostscriptName = texts.Text(member, key);
            break;
        case TextStylesKey::FontStyle:
            styles.FontStyle = texts.Text(member, key);
            break;
        case TextStylesKey::Align:
            styles.Align = texts.Text(member, key);
            break;
        case TextStylesKey::LineSpacing:
            styles.LineSpacing = Int32(member, key);
            break;
        case TextStylesKey::Other:
            break;
        }
    });
    return styles;
}

enum class ShadowKey { Enabled, Blur, Offset, Color, Other };
constexpr MemberNames<ShadowKey> ShadowKeys({"enabled", "blur", "offset", "color"});

Shadow ReadShadow(element value) {
    Shadow shadow;
    ForEachMember(value, "shadow", [&](std::string_view key, element member) {
        switch (ShadowKeys.Find(key)) {
        case ShadowKey::Enabled:
            shadow.Enabled = Bool(member, key);
            break;
        case ShadowKey::Blur:
            shadow.Blur = Int32(member, key);
            break;
        case ShadowKey::Offset:
            // Takes as many whole numbers as the array holds; the count is not checked at this
            // point.
            shadow.Offset = Int32s(member, key);
            break;
        case ShadowKey::Color:
            shadow.Color = ReadColor(member);
            break;
        case ShadowKey::Other:
            break;
        }
    });
    return shadow;
}

enum class StrokeKey { Weight, Color, Enabled, Position, Joins, EndCaps, Type, MiterLimit, Other };
constexpr MemberNames<StrokeKey> StrokeKeys({"weight", "color", "enabled", "position", "joins", "endcaps",
                                             "type", "miterlimit"});

// The enumerated members accept a name or a number, so "joins":"bevel" and "joins":2 give the same
// stroke.
Stroke ReadStroke(element value) {
    Stroke stroke;
    ForEachMember(value, "stroke", [&](std::string_view key, element member) {
        switch (StrokeKeys.Find(key)) {
        case StrokeKey::Weight:
            stroke.Weight = Double(member, key);
            break;
        case StrokeKey::Color:
            stroke.Color = ReadColor(member);
            break;
        case StrokeKey::Enabled:
            stroke.Enabled = Bool(member, key);
            break;
        case StrokeKey::Position:
            stroke.Position = ReadEnum<PositionType>(member, key, PositionTypeNames);
            break;
        case StrokeKey::Joins:
            stroke.Joins = ReadEnum<JoinsType>(member, key, JoinsTypeNames);
            break;
        case StrokeKey::EndCaps:
            stroke.EndCaps = ReadEnum<EndCapsType>(member, key, EndCapsTypeNames);
            break;
        case StrokeKey::Type:
            stroke.Type = ReadEnum<BorderType>(member, key, BorderTypeNames);
            break;
        case StrokeKey::MiterLimit:
            stroke.MiterLimit = Int32(member, key);
            break;
        case StrokeKey::Other:
            break;
        }
    });
    return stroke;
}

enum class StylesKey { Fill, Stroke, Shadow, TextStyles, Other };
constexpr MemberNames<StylesKey> StylesKeys({"fill", "stroke", "shadow", "textstyles"});

// Reads into the node's own record: the styles are the bulk of a node, and a copy to move in from
// costs more than reading them.
void ReadStyles(element value, ReadContext &context, Styles &styles) {
    styles = Styles(); // a repeated "styles" member replaces the earlier one, as any member does
    ForEachMember(value, "styles", [&](std::string_view key, element member) {
        switch (StylesKeys.Find(key)) {
        case StylesKey::Fill:
            styles.Fill = ReadFill(member, context);
            break;
        case StylesKey::Stroke:
            styles.Stroke = ReadStroke(member);
            break;
        case StylesKey::Shadow:
            styles.Shadow = ReadShadow(member);
            break;
        case StylesKey::TextStyles:
            styles.TextStyles = ReadTextStyles(member, context.texts);
            break;
        case StylesKey::Other:
            break;
        }
    });
}

enum class StyleRangeKey { Range, Fill, TextStyles, Other };
constexpr MemberNames<StyleRangeKey> StyleRangeKeys({"range", "fill", "textstyles"});

// Uses the same readers as a node's own styles, so a font named in both comes from one pooled
// text.
StyleRange ReadStyleRange(element value, ReadContext &context) {
    StyleRange range;
    ForEachMember(value, "styleRanges", [&](std::string_view key, element member) {
        switch (StyleRangeKeys.Find(key)) {
        case StyleRangeKey::Range:
            range.Range = Int32s(member, key);
            break;
        case StyleRangeKey::Fill:
            range.Fill = ReadFill(member, context);
            break;
        case StyleRangeKey::TextStyles:
            range.TextStyles = ReadTextStyles(member, context.texts);
            break;
        case StyleRangeKey::Other:
            break;
        }
    });
    return range;
}

enum class ColorStopKey { Color, Position, Other };
constexpr MemberNames<ColorStopKey> ColorStopKeys({"color", "position"});

// Takes no context, which lets ReadFill pass it to ReadArray as it stands. Position may be any
// number; no range is enforced here.
ColorStop ReadColorStop(element value) {
    ColorStop stop;
    ForEachMember(value, "colorStops", [&](std::string_view key, element member) {
        switch (ColorStopKeys.Find(key)) {
        case ColorStopKey::Color:
            stop.Color = ReadColor(member);
            break;
        case ColorStopKey::Position:
            stop.Position = Double(member, key);
            break;
        case ColorStopKey::Other:
            break;
        }
    });
    return stop;
}

// The text of a member that picks the record, compared exactly; empty when absent or not text.
std::string_view Selector(object record, std::string_view lowerName) {
    std::string_view result;
    // Runs to the end instead of stopping at the first match, so the last of a repeated member
    // counts, as it does in CollectMembers.
    for (auto field : record) {
        if (KeyIs(field.key, lowerName)) {
            std::string_view text;
            result = field.value.get(text) == simdjson::SUCCESS ? text : std::string_view();
        }
    }
    return result;
}

// Called only when a message is being put together, so the extra walk over the members costs a
// successful read nothing. The result completes "The node ...", either with the quoted id or with
// "without an id".
std::string NodeName(object node) {
    const std::string_view id = Selector(node, "id");
    return id.empty() ? std::string("without an id") : Quoted(id);
}

// A node record of the kind its "type" (and "subType") names, with typed views of it for the members
// that only some kinds carry.
struct NewNode {
    // Owns the record. The pointers below are views of that same record, valid as long as it
    // lives, and stay null where the kind does not fit; a rectangle sets both shape and rectangle.
    ChildPtr child;
    Container *container = nullptr;
    Artboard *artboard = nullptr;
    Shape *shape = nullptr;
    Rectangle *rectangle = nullptr;
    TextChild *text = nullptr;
};

// Stores a new record in the slot and returns a typed view of it.
template <typename Record, typename Base> Record *Emplace(RecordPool &records, std::shared_ptr<Base> &slot) {
    auto record = records.Make<Record>();
    // Taken before the move, which leaves record empty.
    Record *raw = record.get();
    slot = std::move(record);
    return raw;
}

NewNode MakeNode(object node, std::string_view type, std::string_view subType, RecordPool &records) {
    NewNode result;
    // Kinds are compared exactly, unlike member names: "Shape" is refused here, although ReadEnum
    // would accept it for the Type field.
    if (type == "container") {
        result.container = Emplace<Container>(records, result.child);
    } else if (type == "artboard") {
        result.artboard = Emplace<Artboard>(records, result.child);
        // An artboard is a container too, and setting both views is what gets its children read.
        result.container = result.artboard;
    } else if (type == "shape") {
        if (subType == "text") {
            result.text = Emplace<TextChild>(records, result.child);
            result.shape = result.text;
        } else if (subType == "rect") {
            result.rectangle = Emplace<Rectangle>(records, result.child);
            result.shape = result.rectangle;
        } else {
            // Covers an absent subType and all the others, such as "ellipse" or "path". An unknown
            // text also gets a Shape at first, but ReadEnum refuses it when the SubType member is
            // read.
            result.shape = Emplace<Shape>(records, result.child);
        }
    } else {
        // A "type" given as a number arrives here too, since it leaves the selector empty.
        Fail("The node " + NodeName(node) + " has no known \"type\"");
    }
    return result;
}

// ReadNodes and ReadNode call each other, so one has to be declared first.
ChildPtr ReadNode(element value, int depth, ReadContext &context);

std::vector<ChildPtr> ReadNodes(element value, std::string_view name, int depth, ReadContext &context) {
    return ReadArray(value, name, [&](element item) { return ReadNode(item, depth, context); });
}

ChildPtr ReadNode(element value, int depth, ReadContext &context) {
    const object node = AsObject(value, "A node");
    // Checked before anything below the node is read, which bounds the recursion. Starting from
    // depth 1, a node at level 512 is read and one at level 513 fails.
    if (depth > DocumentReader::MaxNodeDepth) {
        Fail("The node " + NodeName(node) + " lies more than " +
             std::to_string(DocumentReader::MaxNodeDepth) + " levels deep");
    }
    // One walk finds the kind, from "type" and "subType", and the members to read once the record is
    // made.
    auto &members = context.nodeMembers;
    // The list works as a stack across the recursion. If the ancestors' members take up entries 0
    // to 4, this node's start at 5, and its loop stays between first and last.
    const std::size_t first = members.size();
    // The two names follow the order of the selectors array: Type, then SubType.
    const auto [type, subType] =
        CollectMembers(node, NodeKeys, std::array{NodeKey::Type, NodeKey::SubType}, members);
    const std::size_t last = members.size();
    const NewNode made = MakeNode(node, type, subType, *context.records);
    Child &child = *made.child;
    // Members that the node's kind does not carry are ignored, as unknown ones are. Reading the
    // children adds their members after these and takes them off again.
    for (std::size_t i = first; i < last; ++i) {
        // Name and value are copied out, because reading children can grow the vector and move its
        // storage; a reference to members[i] would then dangle.
        const std::string_view key = members[i].name;
        const element member = members[i].value;
        switch (members[i].key) {
        case NodeKey::Id:
            child.Id = Text(member, key);
            break;
        case NodeKey::Type:
            child.Type = ReadEnum<ChildType>(member, key, ChildTypeNames);
            break;
        case NodeKey::SubType:
            child.SubType = ReadEnum<ChildSubType>(member, key, ChildSubTypeNames);
            break;
        case NodeKey::Bounds:
            child.Bounds = ReadBounds(member);
            break;
        case NodeKey::VisualBounds:
            child.VisualBounds = ReadBounds(member);
            break;
        case NodeKey::UserNamed:
            child.UserNamed = Bool(member, key);
            break;
        case NodeKey::Opacity:
            child.Opacity = Float(member, key);
            break;
        case NodeKey::Name:
            child.Name = Text(member, key);
            break;
        case NodeKey::Locked:
            child.Locked = Bool(member, key);
            break;
        case NodeKey::Selected:
            child.Selected = Bool(member, key);
            break;
        case NodeKey::Visible:
            child.Visible = Bool(member, key);
            break;
        case NodeKey::MarkedForExport:
            child.MarkedForExport = Bool(member, key);
            break;
        case NodeKey::Children:
            // For a shape the member is skipped without a look at its content, so even a value of
            // the wrong type does not fail there.
            if (made.container) {
                made.container->Children = ReadNodes(member, key, depth + 1, context);
            }
            break;
        case NodeKey::Styles:
            // Artboards and shapes each have their own Styles field, with no common base used for
            // it here; a plain container matches neither branch, and its styles are ignored.
            if (made.artboard) {
                ReadStyles(member, context, made.artboard->Styles);
            } else if (made.shape) {
                ReadStyles(member, context, made.shape->Styles);
            }
            break;
        case NodeKey::CornerRadius:
            if (made.rectangle) {
                made.rectangle->CornerRadius = ReadCornerRadius(member);
            }
            break;
        case NodeKey::StyleRanges:
            if (made.text) {
                // Each entry may read a fill, which uses the separate fill list and leaves the
                // node members alone.
                made.text->StyleRanges =
                    ReadArray(member, key, [&](element item) { return ReadStyleRange(item, context); });
            }
            break;
        case NodeKey::Text:
            if (made.text) {
                made.text->Text = Text(member, key);
            }
            break;
        case NodeKey::Other:
            break;
        }
    }
    // Takes off this node's entries, so the parent goes on with the list as it left it. A failure
    // skips this step, but it also ends the whole read and the context with it.
    members.resize(first);
    return made.child;
}

} // namespace

element Parse(simdjson::dom::parser &parser, std::string_view json, std::size_t capacity) {
    // The depth limit comes to 2 * 512 + 64 = 1088 levels of JSON. The capacity is kept at 1 or
    // more for an empty text, which then goes on to parse.
    if (parser.allocate(std::max<std::size_t>(json.size(), 1), MaxJsonDepth) != simdjson::SUCCESS) {
        Fail("The reply is too large to read");
    }
    element root;
    // simdjson reads a little past the end of the text. If the caller's buffer has room for that,
    // the text is parsed in place; if not, the third argument of parse asks for a padded copy.
    // With a padding of 64, a text of 1000 bytes needs a capacity of at least 1064.
    const bool padded = capacity >= json.size() + simdjson::SIMDJSON_PADDING;
    if (const auto error = parser.parse(json.data(), json.size(), !padded).get(root);
        error != simdjson::SUCCESS) {
        Fail(std::string("The reply is not valid JSON: ") + simdjson::error_message(error));
    }
    return root;
}

// The last of a repeated member is returned, and nullopt only if there is none: a member that is
// null comes back as a null element. Fails if the value is not an object. The name must be given
// in lower case.
std::optional<element> Member(element value, std::string_view lowerName) {
    std::optional<element> result;
    for (auto field : AsObject(value, "The reply")) {
        if (KeyIs(field.key, lowerName)) {
            result = field.value;
        }
    }
    return result;
}

namespace {

enum class DocumentKey { Version, Artboards, Pasteboard, Other };
constexpr MemberNames<DocumentKey> DocumentKeys({"version", "artboards", "pasteboard"});

FillPtr ReadFill(element value, ReadContext &context) {
    const object record = AsObject(value, "A fill");
    auto &members = context.fillMembers;
    const std::size_t first = members.size();
    // The type found here picks the record; its member stays in the list and fills the Type field
    // in the loop below.
    const auto [type] = CollectMembers(record, FillKeys, std::array{FillKey::Type}, members);
    const std::size_t last = members.size();
    FillPtr fill;
    SolidFill *solid = nullptr;
    LinearGradient *gradient = nullptr;
    Image *image = nullptr;
    if (type == "solid") {
        solid = Emplace<SolidFill>(*context.records, fill);
    } else if (type == "linearGradient" || type == "radialGradient") {
        // Both gradients use the same record, so afterwards only the Type field tells a radial one
        // from a linear one.
        gradient = Emplace<LinearGradient>(*context.records, fill);
    } else if (type == "image") {
        image = Emplace<Image>(*context.records, fill);
    } else {
        Fail("A fill has no known \"type\"");
    }
    for (std::size_t i = first; i < last; ++i) {
        const std::string_view key = members[i].name;
        const element member = members[i].value;
        switch (members[i].key) {
        case FillKey::Type:
            fill->Type = ReadEnum<FillType>(member, key, FillTypeNames);
            break;
        case FillKey::Enabled:
            fill->Enabled = Bool(member, key);
            break;
        case FillKey::Color:
            // Members that belong to another kind are passed over unread here and below, so
            // "x1":"abc" does no harm in a solid fill.
            if (solid) {
                solid->Color = ReadColor(member);
            }
            break;
        case FillKey::ColorStops:
            if (gradient) {
                // The stops keep the order of the array; they are not sorted by position.
                gradient->ColorStops = ReadArray(member, key, ReadColorStop);
            }
            break;
        case FillKey::X1:
            if (gradient) {
                gradient->X1 = Double(member, key);
            }
            break;
        case FillKey::X2:
            if (gradient) {
                gradient->X2 = Double(member, key);
            }
            break;
        case FillKey::Y1:
            if (gradient) {
                gradient->Y1 = Double(member, key);
            }
            break;
        case FillKey::Y2:
            if (gradient) {
                gradient->Y2 = Double(member, key);
            }
            break;
        case FillKey::ScaleBehavior:
            if (image) {
                // Goes through the pool, as the same few values return with many images.
                image->ScaleBehavior = context.texts.Text(member, key);
            }
            break;
        case FillKey::OriginalWidth:
            if (image) {
                image->OriginalWidth = Int32(member, key);
            }
            break;
        case FillKey::OriginalHeight:
            if (image) {
                image->OriginalHeight = Int32(member, key);
            }
            break;
        case FillKey::Other:
            break;
        }
    }
    // Restores the list for the next fill, as ReadNode does with its own.
    members.resize(first);
    return fill;
}

} // namespace

// Opens a fresh context for each call, so texts are pooled within one call and not across several.
// The depth counts towards MaxNodeDepth, and 1 stands for a top-level node.
ChildPtr ReadNode(element value, int depth) {
    ReadContext context;
    return ReadNode(value, depth, context);
}

FillPtr ReadFill(element value) {
    ReadContext context;
    return ReadFill(value, context);
}

Color ReadColor(element value) {
    // The packed value is read as its 64 bits; only the low 32 carry the channels.
    const auto packed = [](element number) -> std::optional<std::int64_t> {
        std::int64_t signedValue = 0;
        if (number.get(signedValue) == simdjson::SUCCESS) {
            return signedValue;
        }
        // Reached by integers beyond the signed 64-bit range. The cast keeps their bits:
        // 18446744073709551615 becomes -1, which Color reads as 255 in all four channels.
        std::uint64_t unsignedValue = 0;
        if (number.get(unsignedValue) == simdjson::SUCCESS) {
            return static_cast<std::int64_t>(unsignedValue);
        }
        return std::nullopt;
    };
    // A bare number is tried first, then the "value" member of an object. Both 4294901760 and
    // {"value":4294901760} give opaque red, as the number is FFFF0000 in hexadecimal.
    std::optional<std::int64_t> argb = packed(value);
    if (!argb && value.is_object()) {
        if (const auto member = Member(value, "value")) {
            argb = packed(*member);
        }
    }
    // Also the end for null, for text and for numbers with a fraction part, because only integers
    // were accepted above.
    if (!argb) {
        Fail("A colour must be an integer or an object with an integer \"value\"");
    }
    return Color(*argb);
}

Document ReadDocument(element value) {
    Document document;
    // One context for the whole document, so artboards and pasteboard share their pooled texts and
    // records.
    ReadContext context;
    ForEachMember(value, "The document", [&](std::string_view key, element member) {
        switch (DocumentKeys.Find(key)) {
        case DocumentKey::Version:
            document.Version = Text(member, key);
            break;
        case DocumentKey::Artboards:
            document.Artboards = ReadArray(member, key, [&](element item) {
                // The cast shares ownership of the record that ReadNode made, and gives null for a
                // container or shape, which fails the read.
                auto artboard = std::dynamic_pointer_cast<Artboard>(ReadNode(item, 1, context));
                if (!artboard) {
                    Fail("An entry of \"artboards\" is not an artboard");
                }
                return artboard;
            });
            break;
        case DocumentKey::Pasteboard:
            // Unlike the artboards list, the pasteboard accepts nodes of every known kind.
            document.Pasteboard = ReadNodes(member, key, 1, context);
            break;
        case DocumentKey::Other:
            break;
        }
    });
    return document;
}

} // namespace brivan::xd::DomReader
