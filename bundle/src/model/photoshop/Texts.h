/*
 * Holds the text of a layer together with its transform, shapes and styles. Character and
 * paragraph styling are two separate lists of ranges over the same string, each range owning a
 * full style by value. Everything is plain data that the caller fills before WriteJson is called
 * on the LayerText.
 */
#pragma once

#include "common/Color.h"
#include "model/photoshop/Fills.h"
#include "model/photoshop/Geometry.h"
#include "model/photoshop/Units.h"
#include "json/JsonWriter.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivan::bundle::photoshop {

struct TextTransformation {
    // The defaults form the identity transform: factors 1, cross terms and translation 0.
    double Xx = 1;
    double Yy = 1;
    double Xy = 0;
    double Yx = 0;
    double Tx = 0;
    double Ty = 0;

    void WriteJson(JsonWriter &writer) const;
};

struct TextShape {
    QString Char;
    QString Orientation;
    TextTransformation Transform;
    std::int32_t RowCount = 0;
    std::int32_t ColumnCount = 0;
    bool RowMajorOrder = false;
    // A plain Unit starts without a kind, so set Units as well as Value. Assigning a PointsUnit or
    // PercentUnit does both and loses nothing, since they add no fields.
    Unit RowGutter;
    Unit ColumnGutter;
    Unit Spacing;
    QString FrameBaselineAlignment;
    Unit FirstBaselineMinimum;
    Offset Base;

    void WriteJson(JsonWriter &writer) const;
};

// The character style of one run of the text.
struct TextStyle {
    QString FontName;
    QString FontStyleName;
    Unit Size;
    // SolidFill has a const member and cannot be assigned, so use emplace here. For the same
    // reason a whole TextStyle, and a range holding one, can be copy-constructed but not assigned.
    std::optional<SolidFill> Fill;
    std::optional<common::Color> Color;
    // Fixed to points from the start, unlike Size, whose kind is open.
    PointsUnit Leading;
    std::int32_t Tracking = 0;
    bool SyntheticItalic = false;
    bool SyntheticBold = false;
    QString Underline;
    std::optional<Unit> MarkYDistFromBaseline;
    QString DigitSet;
    std::optional<Unit> ImpliedBaselineShift;
    std::optional<Unit> ImpliedFontSize;
    QString JapaneseAlternate;
    QString BaselineDirection;
    QString Strikethrough;
    QString Baseline;
    QString FontCaps;
    QString FontPostScriptName;
    std::int32_t FontTechnology = 0;

    void WriteJson(JsonWriter &writer) const;
};

struct TextStyleRange {
    std::uint32_t From = 0;
    std::uint32_t To = 0;
    // Qualified because the member takes the name of its own type.
    photoshop::TextStyle TextStyle;

    void WriteJson(JsonWriter &writer) const;
};

struct ParagraphStyle {
    QString Align;
    std::optional<Unit> FirstLineIndent;
    std::optional<Unit> StartIndent;
    std::optional<Unit> EndIndent;
    std::optional<Unit> SpaceBefore;
    std::optional<Unit> SpaceAfter;
    std::optional<Unit> ImpliedFirstLineIndent;
    std::optional<Unit> ImpliedEndIndent;
    std::optional<Unit> ImpliedSpaceBefore;
    std::optional<Unit> ImpliedSpaceAfter;

    void WriteJson(JsonWriter &writer) const;
};

struct ParagraphStyleRange {
    std::uint32_t From = 0;
    std::uint32_t To = 0;
    photoshop::ParagraphStyle ParagraphStyle;

    void WriteJson(JsonWriter &writer) const;
};

// The text of a text layer with its styles and geometry.
struct LayerText {
    QString TextKey;
    TextTransformation Transform;
    // Percentages, while the two rectangles below are in points.
    UnitsOffset<PercentUnit> TextClickPoint;
    UnitsBounds<PointsUnit> BoundingBox;
    UnitsBounds<PointsUnit> Bounds;
    std::vector<photoshop::TextShape> TextShape;
    std::vector<photoshop::TextStyleRange> TextStyleRange;
    std::vector<photoshop::ParagraphStyleRange> ParagraphStyleRange;
    QString TextGridding;
    QString AntiAlias;

    void WriteJson(JsonWriter &writer) const;
};

} // namespace brivan::bundle::photoshop
