#pragma once

#include "models/Spots.h"

#include <optional>
#include <vector>

namespace brivan::client {

// One comment spot with its thread, oldest message first.
struct SpotMessages {
    explicit SpotMessages(client::Spot spot) : Spot(std::move(spot)) {}

    client::Spot Spot;
    // Nothing until the thread is set.
    std::optional<std::vector<Message>> Messages;
};

// Orders records by their creation time, the earlier first; a record without one comes first.
template <typename T> struct CreatedAtComparer {
    bool operator()(const T &a, const T &b) const {
        if (!a.CreatedAt.isValid() || !b.CreatedAt.isValid()) {
            return !a.CreatedAt.isValid() && b.CreatedAt.isValid();
        }
        return a.CreatedAt < b.CreatedAt;
    }
};

} // namespace brivan::client
