#pragma once

#include "json/JsonWriter.h"

namespace brivan::bundle::photoshop {

// Edges; the y axis grows downwards, so Top is not greater than Bottom.
struct Bounds {
    double Top = 0;
    double Left = 0;
    double Bottom = 0;
    double Right = 0;

    void WriteJson(JsonWriter &writer) const;
};

struct Size {
    double Width = 0;
    double Height = 0;

    void WriteJson(JsonWriter &writer) const;
};

struct Offset {
    double Horizontal = 0;
    double Vertical = 0;

    void WriteJson(JsonWriter &writer) const;
};

// Origin and extent ("x", "y", "w", "h").
struct XywhBounds {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;

    void WriteJson(JsonWriter &writer) const;
};

struct Point {
    double X = 0;
    double Y = 0;

    void WriteJson(JsonWriter &writer) const;
};

} // namespace brivan::bundle::photoshop
