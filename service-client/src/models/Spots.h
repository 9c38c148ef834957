#pragma once

#include "models/BaseModel.h"
#include "models/Layers.h"
#include "models/Users.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivan::client {

// A comment spot on a design image.
struct Spot {
    QString Id;
    QDateTime CreatedAt;
    QDateTime UpdatedAt;
    QString User;   // the author's identifier
    QString Bundle; // the design's identifier
    QString Hex;    // colour of the marker
    std::int32_t Number = 0;
    Photoshop::Shapes::Position Position;
};

// A message of a spot's thread.
struct Message : BaseModel {
    QString Type;
    QString BundleSpot; // the spot's identifier
    QString Bundle;
    QString Project;
    QString Text; // "message"
    std::optional<client::User> Sender;
    std::vector<client::User> Mentionees;
};

} // namespace brivan::client
