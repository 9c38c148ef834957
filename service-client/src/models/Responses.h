#pragma once

#include "api/ApiExceptions.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace brivan::client {

// The envelope of every reply of the web API.
struct BaseResponse {
    QString Code;
    // The status number the body gives (401 means authentication required), not the HTTP status.
    std::int32_t Status = 0;
};

template <typename T> struct DataResponse : BaseResponse {
    // Empty when the reply carried no "data" (or no readable body at all).
    std::optional<T> Data;

    // The payload, for callers that cannot go on without it.
    const T &RequireData() const {
        if (!Data) {
            throw BrivanApplicationException("The service's reply carries no data.");
        }
        return *Data;
    }
};

struct ErrorResponse : BaseResponse {
    QString Message; // human-readable; becomes the exception message
    QString Error;
};

} // namespace brivan::client
