#pragma once

#include <QString>

#include <vector>

namespace brivan::xd {

struct Transition {
    QString Type;
    double Duration = 0;
    QString Easing;
};

struct Interaction {
    // The target artboard's identifier, or a keyword of the design application.
    QString Destination;
    xd::Transition Transition;
};

struct Trigger {
    QString ContainingArtboardId;
    QString TriggerNodeId;
    std::vector<Interaction> Interactions;
};

// The prototype flow of a document.
struct Interactions {
    QString HomeArtboardId;
    std::vector<Trigger> Triggers;
};

} // namespace brivan::xd
