/*
 * Measures reading a generated document reply into its model against a bare simdjson parse of the
 * same text. The parse runs both as a benchmark of its own and as the floor of the ratio that the
 * reading benchmark reports.
 */
#include "DocumentGenerator.h"
#include "Floor.h"

#include "protocol/ProtocolJson.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const std::string &Reply(int nodes) {
    static std::map<int, std::string> replies;
    // Inserts an empty string for a new size, and emptiness then marks it as not yet generated.
    // References into a std::map survive later insertions.
    auto &reply = replies[nodes];
    if (reply.empty()) {
        reply = brivan::xd::test::GenerateDocumentReply(2027, nodes);
    }
    return reply;
}

void BareParse(const std::string &text) {
    // A new parser for each call, so allocating its buffers counts towards the floor.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // A failed parse would end early and make the floor look too fast, so it stops the run.
    if (parser.parse(text).get(root) != simdjson::SUCCESS) {
        throw std::runtime_error("the generated reply is not JSON");
    }
    benchmark::DoNotOptimize(root);
}

void BM_BareSimdjsonParse(benchmark::State &state) {
    const std::string &text = Reply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BareParse(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ReadDocumentReply(benchmark::State &state) {
    const std::string &text = Reply(static_cast<int>(state.range(0)));
    // The floor: one bare simdjson parse of the same text.
    const double floor = brivan::bench::FloorSeconds([&] { BareParse(text); });
    const auto start = Clock::now();
    for (auto _ : state) {
        auto reply = brivan::xd::ProtocolJson::ReadReply<brivan::xd::GetDocumentResponse>(text);
        benchmark::DoNotOptimize(reply);
    }
    const double perRead =
        std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // A read of 6 ms over a floor of 2 ms gives 3.
    state.counters["ratio"] = perRead / floor;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK(BM_BareSimdjsonParse)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocumentReply)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
