/*
 * Writes a text layer's content, geometry and styling as JSON. LayerText is the root: it writes
 * the string, then its placement, then the lists of shapes, character style ranges and paragraph
 * style ranges, whose elements write themselves in turn. Absent optional values are kept as null
 * throughout, because these writers use Member and not MemberUnlessAbsent.
 */
#include "model/photoshop/Texts.h"

#include "model/ColorJson.h"
#include "json/JsonNames.h"

namespace brivan::bundle::photoshop {

// The two diagonal factors come first, then the two cross terms, then the translation; this is not
// row order, so take care when comparing it with a matrix.
void TextTransformation::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Xx, Xx);
    writer.Member(names::Yy, Yy);
    writer.Member(names::Xy, Xy);
    writer.Member(names::Yx, Yx);
    writer.Member(names::Tx, Tx);
    writer.Member(names::Ty, Ty);
    writer.EndObject();
}

void TextShape::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Char, Char);
    writer.Member(names::Orientation, Orientation);
    // A shape carries a transform of its own, separate from the one LayerText writes for the whole
    // text.
    writer.Member(names::Transform, Transform);
    writer.Member(names::RowCount, RowCount);
    writer.Member(names::ColumnCount, ColumnCount);
    writer.Member(names::RowMajorOrder, RowMajorOrder);
    writer.Member(names::RowGutter, RowGutter);
    writer.Member(names::ColumnGutter, ColumnGutter);
    writer.Member(names::Spacing, Spacing);
    writer.Member(names::FrameBaselineAlignment, FrameBaselineAlignment);
    writer.Member(names::FirstBaselineMinimum, FirstBaselineMinimum);
    writer.Member(names::Base, Base);
    writer.EndObject();
}

void TextStyle::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::FontName, FontName);
    writer.Member(names::FontStyleName, FontStyleName);
    writer.Member(names::Size, Size);
    // The fill and the colour are independent optional values: neither is derived from the other
    // here, so a style with just one of them writes null for the other.
    writer.Member(names::Fill, Fill);
    writer.Member(names::Color, Color);
    writer.Member(names::Leading, Leading);
    writer.Member(names::Tracking, Tracking);
    writer.Member(names::SyntheticItalic, SyntheticItalic);
    writer.Member(names::SyntheticBold, SyntheticBold);
    writer.Member(names::Underline, Underline);
    writer.Member(names::MarkYDistFromBaseline, MarkYDistFromBaseline);
    writer.Member(names::DigitSet, DigitSet);
    // The implied values are written beside the plain ones and are not computed from them; whoever
    // fills the style sets both.
    writer.Member(names::ImpliedBaselineShift, ImpliedBaselineShift);
    writer.Member(names::ImpliedFontSize, ImpliedFontSize);
    writer.Member(names::JapaneseAlternate, JapaneseAlternate);
    writer.Member(names::BaselineDirection, BaselineDirection);
    writer.Member(names::Strikethrough, Strikethrough);
    writer.Member(names::Baseline, Baseline);
    writer.Member(names::FontCaps, FontCaps);
    writer.Member(names::FontPostScriptName, FontPostScriptName);
    writer.Member(names::FontTechnology, FontTechnology);
    writer.EndObject();
}

void TextStyleRange::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    // The limits are written as stored, followed by the complete style, so a range does not
    // inherit anything from the one before it.
    writer.Member(names::From, From);
    writer.Member(names::To, To);
    writer.Member(names::TextStyle, TextStyle);
    writer.EndObject();
}

// An unset indent or space is null, which keeps it distinct from a set value of 0.
void ParagraphStyle::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::Align, Align);
    writer.Member(names::FirstLineIndent, FirstLineIndent);
    writer.Member(names::StartIndent, StartIndent);
    writer.Member(names::EndIndent, EndIndent);
    writer.Member(names::SpaceBefore, SpaceBefore);
    writer.Member(names::SpaceAfter, SpaceAfter);
    // There is no implied counterpart for StartIndent, so the implied members do not mirror the
    // plain ones one for one.
    writer.Member(names::ImpliedFirstLineIndent, ImpliedFirstLineIndent);
    writer.Member(names::ImpliedEndIndent, ImpliedEndIndent);
    writer.Member(names::ImpliedSpaceBefore, ImpliedSpaceBefore);
    writer.Member(names::ImpliedSpaceAfter, ImpliedSpaceAfter);
    writer.EndObject();
}

void ParagraphStyleRange::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::From, From);
    writer.Member(names::To, To);
    writer.Member(names::ParagraphStyle, ParagraphStyle);
    writer.EndObject();
}

void LayerText::WriteJson(JsonWriter &writer) const {
    writer.BeginObject();
    writer.Member(names::TextKey, TextKey);
    writer.Member(names::Transform, Transform);
    writer.Member(names::TextClickPoint, TextClickPoint);
    // Both rectangles are in points and are written separately; neither is calculated from the
    // other.
    writer.Member(names::BoundingBox, BoundingBox);
    writer.Member(names::Bounds, Bounds);
    writer.Member(names::TextShape, TextShape);
    // The ranges refer to the text by number and do not repeat it, so a change to TextKey calls
    // for matching changes in both range lists.
    writer.Member(names::TextStyleRange, TextStyleRange);
    writer.Member(names::ParagraphStyleRange, ParagraphStyleRange);
    writer.Member(names::TextGridding, TextGridding);
    writer.Member(names::AntiAlias, AntiAlias);
    writer.EndObject();
}

} // namespace brivan::bundle::photoshop
