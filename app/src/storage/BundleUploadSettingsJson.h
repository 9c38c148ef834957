#pragma once

#include "storage/BundleUploadSettings.h"

#include <QByteArray>

#include <memory>
#include <stdexcept>
#include <string>

namespace brivan::app {

// A history text that is not a JSON document of the history's shape.
class HistoryFormatException : public std::runtime_error {
public:
    explicit HistoryFormatException(const std::string &message) : std::runtime_error(message) {}
};

// The history file's form: an object whose "Mapping" array holds objects with "CreatedAt" (a
// round-trip date-time), "DocumentId" and "ProjectId", in that order, without indentation.
QByteArray WriteBundleUploadSettings(const BundleUploadSettings &settings);

// Reads that form. Member names are matched exactly, else ignoring letter case; unknown members are
// ignored, and a missing or null member of an entry reads as nothing (the earliest date-time for
// "CreatedAt"); a "CreatedAt" outside the years 1 to 9999 once in UTC reads as the nearest time
// within them. A text that holds no document (empty, blanks only, or null) gives nothing; anything
// else that is not of the shape, "Mapping" missing or not an array included, fails with
// HistoryFormatException.
std::shared_ptr<BundleUploadSettings> ReadBundleUploadSettings(const QByteArray &text);

} // namespace brivan::app
