#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace brivan::xd {

// Where a long operation stands: Current of Max steps, and what it is doing.
struct ProgressStatus {
    std::int32_t Current = 0;
    std::int32_t Max = 0;
    QString Message;
};

// Receives each report of an operation as it is made, on the operation's thread. Every report of
// one operation passes the same record, changed between reports: copy what must be kept.
using ProgressReporter = std::function<void(const ProgressStatus &)>;

} // namespace brivan::xd
