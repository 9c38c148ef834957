#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivan::client {

namespace Photoshop::Shapes {

struct Point {
    Point() = default;
    Point(std::int32_t x, std::int32_t y) : X(x), Y(y) {}
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const Point &) const = default;
};

struct Size {
    Size() = default;
    Size(std::int32_t width, std::int32_t height) : Width(width), Height(height) {}
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const Size &) const = default;
};

struct Position {
    Position() = default;
    Position(double left, double top) : Left(left), Top(top) {}
    double Left = 0;
    double Top = 0;
    bool operator==(const Position &) const = default;
};

} // namespace Photoshop::Shapes

namespace Photoshop {

struct Bounds {
    double Top = 0;
    double Left = 0;
    double Bottom = 0;
    double Right = 0;

    // All four bounds count as inside.
    bool Contains(const Shapes::Point &point) const;
    // Left and Top rounded to the nearest whole number, ties to the even one.
    Shapes::Point GetPosition() const;
    // Width and height, truncated towards zero.
    Shapes::Size GetSize() const;
};

struct Layer {
    std::int32_t Id = 0;
    std::int32_t Index = 0;
    QString Type;
    QString Name;
    std::optional<Photoshop::Bounds> Bounds;
    bool Visible = false;
    bool Clipped = false;
    std::vector<Layer> Layers; // children
};

} // namespace Photoshop

namespace Design {

struct DesignData {
    QString Baseline;
    std::vector<Photoshop::Layer> Layers;
    std::optional<Photoshop::Bounds> Bounds;
};

} // namespace Design

} // namespace brivan::client
