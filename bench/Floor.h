#pragma once

#include <chrono>

namespace brivan::bench {

// Mean seconds of one run of work, measured over at least 200 ms and three runs: the floor that a
// benchmark is held to, measured in the same run on the same bytes.
template <typename Work> double FloorSeconds(Work work) {
    using Clock = std::chrono::steady_clock;
    int runs = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    while (runs < 3 || elapsed < std::chrono::milliseconds(200)) {
        work();
        ++runs;
        elapsed = Clock::now() - start;
    }
    return std::chrono::duration<double>(elapsed).count() / runs;
}

} // namespace brivan::bench
