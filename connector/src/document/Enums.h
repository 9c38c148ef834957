#pragma once

namespace brivan::xd {

enum class ChildType { Container = 0, Artboard = 1, Shape = 2 };

enum class ChildSubType {
    Text = 0,
    Rect = 1,
    RepeatGrid = 2,
    Group = 3,
    Ellipse = 4,
    Line = 5,
    Path = 6,
    MaskGroup = 7,
    BooleanPath = 8,
    Symbol = 9,
};

enum class FillType { Solid = 0, LinearGradient = 1, RadialGradient = 2, Image = 3 };

// Where a stroke lies relative to the outline.
enum class PositionType { Center = 0, Inside = 1, Outside = 2 };

enum class JoinsType { Miter = 0, Round = 1, Bevel = 2 };

enum class EndCapsType { None = 0, Round = 1, Square = 2 };

enum class BorderType { Solid = 0 };

} // namespace brivan::xd
