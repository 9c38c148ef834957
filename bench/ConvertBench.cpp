/*
 * Measures how long it takes to turn one artboard into the five bundle documents, and to plan
 * renditions for layers that share a name. Each of the two is set against a floor, a simpler piece
 * of work on comparable data, and reported as a ratio, which depends less on the machine than the
 * bare times do. Inputs are made outside the timed loops.
 */
#include "DocumentGenerator.h"
#include "Floor.h"

#include "BundleDocuments.h"
#include "protocol/ProtocolJson.h"
#include "renditions/GetRenditionsLogic.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace brivan;
using Clock = std::chrono::steady_clock;
using xd::GetRenditionsLogic::PrepareGetRenditionsRequest;
using xd::ProjectParameters::ScaleEnum;

// One artboard holding every node of a generated document, with its rendition plan and a
// prototype link on every fiftieth node.
struct Input {
    xd::Document document;
    std::vector<xd::GetRenditionsLogic::Data> plan;
    xd::Interactions interactions;

    // Takes the first artboard without a check, so the document must hold at least one.
    const xd::Artboard &Artboard() const { return *document.Artboards.front(); }
};

const Input &InputOf(int nodes) {
    // The library may call a benchmark several times while it settles on an iteration count, so
    // each size is generated once and kept. Adding to a std::map does not move its elements, which
    // keeps the returned references valid.
    static std::map<int, Input> inputs;
    auto found = inputs.find(nodes);
    if (found == inputs.end()) {
        Input input;
        input.document = xd::ProtocolJson::ReadReply<xd::GetDocumentResponse>(
                             xd::test::GenerateDocumentReply(2027, nodes, 1))
                             .Document;
        // Needs the document in place, since Artboard() reads from it.
        input.plan = PrepareGetRenditionsRequest(ScaleEnum::ios2x, input.Artboard());
        const QString artboard = input.Artboard().Id;
        // Links start at node 50 and stay below the node count: 1000 nodes give 50 to 950, that is
        // 19 triggers, each leading back to the same artboard.
        for (int node = 50; node < nodes; node += 50) {
            input.interactions.Triggers.push_back(
                {artboard, "node-" + QString::number(node), {{artboard, {"dissolve", 0.3, "ease-out"}}}});
        }
        found = inputs.emplace(nodes, std::move(input)).first;
    }
    return found->second;
}

// The five documents as JSON trees of the same size and shape: what the floor dumps.
std::vector<nlohmann::json> Trees(const std::array<bundle::BundleFile, 5> &files) {
    std::vector<nlohmann::json> trees;
    for (const auto &file : files) {
        trees.push_back(nlohmann::json::parse(file.Json));
    }
    return trees;
}

void DumpAll(const std::vector<nlohmann::json> &trees) {
    for (const auto &tree : trees) {
        // The text is handed to DoNotOptimize so that the compiler cannot drop the dump as unused.
        std::string text = tree.dump();
        benchmark::DoNotOptimize(text);
    }
}

std::size_t Bytes(const std::array<bundle::BundleFile, 5> &files) {
    std::size_t bytes = 0;
    for (const auto &file : files) {
        bytes += file.Json.size();
    }
    return bytes;
}

// The model of one artboard to the five bundle documents as JSON text.
void BM_Convert(benchmark::State &state) {
    const int nodes = static_cast<int>(state.range(0));
    const Input &input = InputOf(nodes);
    // Lives outside the loop because the last result is needed afterwards for the floor and the
    // byte count.
    std::array<bundle::BundleFile, 5> files;
    const auto start = Clock::now();
    for (auto _ : state) {
        files = bundle::ConvertArtboard(input.Artboard(), input.plan, input.interactions);
        benchmark::DoNotOptimize(files);
    }
    // Wall time of the whole loop shared among its iterations: 2 s over 100 iterations give 0.02 s
    // for one conversion.
    const double perConvert =
        std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    // The peak belongs to the whole process and never falls, so it also includes the making of the
    // input and any benchmark run before this one.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The floor, after the peak memory is read: a bare dump of the same documents as JSON trees.
    const auto trees = Trees(files);
    const double floor = bench::FloorSeconds([&] { DumpAll(trees); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(files)));
    // How many times the cost of a bare dump a conversion takes; 1 would mean that it costs no
    // more than writing the text.
    state.counters["ratio"] = perConvert / floor;
    state.counters["floor_ms"] = floor * 1e3;
    // With 0.02 s for 10000 nodes this gives 2000 ns. A figure that stays level across the sizes
    // means linear growth.
    state.counters["per_node_ns"] = perConvert / nodes * 1e9;
    state.counters["bytes"] = static_cast<double>(Bytes(files));
    // Linux reports ru_maxrss in kibibytes, hence a single division for mebibytes.
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// The floor as a benchmark of its own. Converting and parsing happen before the loop, and bytes
// are counted as in BM_Convert, so the two throughputs can be compared directly.
void BM_FloorDump(benchmark::State &state) {
    const Input &input = InputOf(static_cast<int>(state.range(0)));
    const auto files = bundle::ConvertArtboard(input.Artboard(), input.plan, input.interactions);
    const auto trees = Trees(files);
    for (auto _ : state) {
        DumpAll(trees);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes(files)));
}

// The ids differ in both variants; sameName changes only whether the names collide.
std::shared_ptr<xd::Artboard> MarkedLayers(int count, bool sameName) {
    auto artboard = std::make_shared<xd::Artboard>();
    artboard->Id = "board";
    artboard->Bounds = {0, 0, 375, 667};
    for (int i = 0; i < count; ++i) {
        auto layer = std::make_shared<xd::Rectangle>();
        layer->Type = xd::ChildType::Shape;
        layer->Id = "layer-" + QString::number(i);
        layer->Name = sameName ? QStringLiteral("Icon") : "Icon " + QString::number(i);
        layer->MarkedForExport = true;
        artboard->Children.push_back(std::move(layer));
    }
    return artboard;
}

// Planning layers that all share one name, held to as many layers of distinct names: making the
// names unique (icon, icon1, icon2...) must not grow with the square of the layers.
void BM_PlanSameName(benchmark::State &state) {
    const int layers = static_cast<int>(state.range(0));
    const auto same = MarkedLayers(layers, true);
    const auto distinct = MarkedLayers(layers, false);
    const auto start = Clock::now();
    for (auto _ : state) {
        auto plan = PrepareGetRenditionsRequest(ScaleEnum::ios2x, *same);
        benchmark::DoNotOptimize(plan);
    }
    const double perPlan =
        std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    const double floor = bench::FloorSeconds([&] {
        auto plan = PrepareGetRenditionsRequest(ScaleEnum::ios2x, *distinct);
        benchmark::DoNotOptimize(plan);
    });
    // Tells linear from quadratic growth: from 1000 to 10000 layers a linear floor takes 10 times
    // as long and quadratic planning 100 times, so the ratio would rise about tenfold instead of
    // staying level.
    state.counters["ratio"] = perPlan / floor;
    state.counters["floor_ms"] = floor * 1e3;
}

BENCHMARK(BM_Convert)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDump)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanSameName)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
