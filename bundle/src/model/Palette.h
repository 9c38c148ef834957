#pragma once

#include "common/Color.h"
#include "model/LayerRef.h"
#include "json/JsonWriter.h"

#include <QString>

#include <vector>

namespace brivan::bundle {

// One entry of "colors.json": a colour and the layers that use it.
struct PalletteColor {
    QString Hex; // "#RRGGBB"
    common::Color Color;
    QString Name = QStringLiteral("");
    std::vector<LayerRef> Usages;

    void WriteJson(JsonWriter &writer) const;
};

} // namespace brivan::bundle
