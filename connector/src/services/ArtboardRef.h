#pragma once

#include <QString>

namespace brivan::xd {

// One artboard of a design document as the artboards page lists it and hands it back for export.
struct ArtboardRef {
    QString Id; // the artboard's node identifier
    QString Name;
    bool Selected = false;

    bool operator==(const ArtboardRef &) const = default;
};

} // namespace brivan::xd
