/*
 * Pairs numbers with the name of their unit, so a value in the JSON states how it is measured. The
 * derived units merely preset that name and inherit the writer, and the two templates group
 * several values of one unit type.
 */
#pragma once

#include "json/JsonNames.h"
#include "json/JsonWriter.h"

#include <QString>

namespace brivan::bundle::photoshop {

// A value with its kind of unit ("percentUnit", "pointsUnit", "angleUnit").
struct Unit {
    double Value = 0;
    QString Units;

    void WriteJson(JsonWriter &writer) const;
};

struct PercentUnit : Unit {
    PercentUnit() : PercentUnit(0) {}
    // PercentUnit(100) is written with value 100 and units "percentUnit". The constructor is
    // explicit so that a bare number does not silently become a percentage. The braces need Unit
    // to stay an aggregate.
    explicit PercentUnit(double value) : Unit{value, QStringLiteral("percentUnit")} {}
};

struct PointsUnit : Unit {
    PointsUnit() : PointsUnit(0) {}
    explicit PointsUnit(double value) : Unit{value, QStringLiteral("pointsUnit")} {}
};

struct AngleUnit : Unit {
    AngleUnit() : AngleUnit(0) {}
    explicit AngleUnit(double value) : Unit{value, QStringLiteral("angleUnit")} {}
};

// Four unit values of one kind.
template <typename U> struct UnitsBounds {
    U Top;
    U Left;
    U Bottom;
    U Right;

    void WriteJson(JsonWriter &writer) const {
        writer.BeginObject();
        writer.Member(names::Top, Top);
        writer.Member(names::Left, Left);
        writer.Member(names::Bottom, Bottom);
        writer.Member(names::Right, Right);
        writer.EndObject();
    }
};

// Two unit values of one kind.
template <typename U> struct UnitsOffset {
    U Horizontal;
    U Vertical;

    void WriteJson(JsonWriter &writer) const {
        writer.BeginObject();
        writer.Member(names::Horizontal, Horizontal);
        writer.Member(names::Vertical, Vertical);
        writer.EndObject();
    }
};

} // namespace brivan::bundle::photoshop
