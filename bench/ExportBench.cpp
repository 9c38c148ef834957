#include "DocumentGenerator.h"
#include "Floor.h"
#include "support/CompanionFiles.h"

#include "BundleDocuments.h"
#include "appdata/ApplicationData.h"
#include "protocol/ProtocolJson.h"
#include "renditions/GetRenditionsLogic.h"
#include "writer/BundleService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <spdlog/sinks/null_sink.h>
#include <zlib.h>

#include <malloc.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace brivan;
using Clock = std::chrono::steady_clock;
using xd::GetRenditionsLogic::Data;
using xd::ProjectParameters::ScaleEnum;

constexpr qsizetype PreviewBytes = 64 * 1024;
constexpr qsizetype AssetBytes = 2 * 1024;

// One generated artboard of the given size as the design application gives it: the reply text, its
// prototype links and, on disk in the design application's output folder, one rendered file per
// entry of its plan (bytes that do not compress, as a PNG's do not).
struct Road {
    explicit Road(int nodes) {
        reply = xd::test::GenerateDocumentReply(2027, nodes, 1);
        const auto document = xd::ProtocolJson::ReadReply<xd::GetDocumentResponse>(reply).Document;
        const xd::Artboard &artboard = *document.Artboards.front();
        artboardId = artboard.Id;
        for (int node = 50; node < nodes; node += 50) {
            interactions.Triggers.push_back(
                {artboardId, "node-" + QString::number(node), {{artboardId, {"dissolve", 0.3, "ease-out"}}}});
        }
        QDir().mkpath(Output());
        QRandomGenerator random(7);
        const auto plan = xd::GetRenditionsLogic::PrepareGetRenditionsRequest(ScaleEnum::ios2x, artboard);
        for (std::size_t i = 0; i < plan.size(); ++i) {
            QByteArray bytes(plan[i].Asset ? AssetBytes : PreviewBytes, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            const QString path = Output() + "/" + QString::number(i) + ".png";
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                throw std::runtime_error("cannot write " + path.toStdString());
            }
            rendered.append(QFileInfo(path).absoluteFilePath());
        }
        data.TemporaryFolder();
        files = std::make_shared<bundle::test::CompanionFiles>(Output(), data.TemporaryFolder());
        service = std::make_unique<bundle::BundleService>(
            files, std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_st>()),
            data);
    }

    QString Output() const { return root.filePath("output"); }

    // Reads the reply, plans the renditions (the design application has rendered them), converts the
    // artboard and writes its bundle. Returns the archive's path.
    QString Export() const {
        auto document = xd::ProtocolJson::ReadReply<xd::GetDocumentResponse>(reply).Document;
        auto plan = xd::GetRenditionsLogic::PrepareGetRenditionsRequest(ScaleEnum::ios2x,
                                                                        *document.Artboards.front());
        for (qsizetype i = 0; i < rendered.size(); ++i) {
            plan[static_cast<std::size_t>(i)].RenderedByXdFileName = rendered[i];
        }
        return QCoro::waitFor(
            service->CreateBundle(std::move(document), artboardId, std::move(plan), interactions));
    }

    QTemporaryDir root;
    platform::ApplicationData data{root.filePath("data"), root.filePath("cache")};
    std::string reply;
    QString artboardId;
    xd::Interactions interactions;
    QStringList rendered;
    std::shared_ptr<bundle::test::CompanionFiles> files;
    std::unique_ptr<bundle::BundleService> service;
};

Road &RoadOf(int nodes) {
    static std::map<int, std::unique_ptr<Road>> roads;
    auto &road = roads[nodes];
    if (!road) {
        road = std::make_unique<Road>(nodes);
    }
    return *road;
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return file.readAll();
}

// What the floor works on: the reply text, the five documents as JSON trees, and every byte that
// goes into the archive.
struct FloorInput {
    std::vector<nlohmann::json> trees;
    std::vector<QByteArray> files;
};

FloorInput FloorOf(const Road &road) {
    const auto document = xd::ProtocolJson::ReadReply<xd::GetDocumentResponse>(road.reply).Document;
    auto plan =
        xd::GetRenditionsLogic::PrepareGetRenditionsRequest(ScaleEnum::ios2x, *document.Artboards.front());
    FloorInput input;
    for (const auto &file : bundle::ConvertArtboard(*document.Artboards.front(), plan, road.interactions)) {
        input.trees.push_back(nlohmann::json::parse(file.Json));
        input.files.push_back(QByteArray::fromStdString(file.Json));
    }
    for (const QString &path : road.rendered) {
        input.files.push_back(ReadAll(path));
    }
    return input;
}

// A line of /proc/self/status in mebibytes.
double StatusMb(const char *key) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(static_cast<qsizetype>(std::strlen(key)))
                       .trimmed()
                       .split(' ')
                       .first()
                       .toDouble() /
                   1024;
        }
    }
    return 0;
}

// Starts the peak resident size (VmHWM) afresh from the current one.
void ResetPeak() {
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

// The bare work of an export on one thread: a simdjson parse of the reply, a dump of the five
// documents, and deflate at level 6 with CRC-32 of every byte that goes into the archive.
void Floor(const Road &road, const FloorInput &input) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(road.reply).get(root) != simdjson::SUCCESS) {
        throw std::runtime_error("the generated reply is not JSON");
    }
    benchmark::DoNotOptimize(root);
    for (const auto &tree : input.trees) {
        std::string text = tree.dump();
        benchmark::DoNotOptimize(text);
    }
    std::vector<Bytef> out;
    for (const QByteArray &bytes : input.files) {
        z_stream stream{};
        deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        out.resize(deflateBound(&stream, static_cast<uLong>(bytes.size())));
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        deflateEnd(&stream);
        benchmark::DoNotOptimize(
            crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), static_cast<uInt>(bytes.size())));
        benchmark::DoNotOptimize(out.data());
    }
}

// The export of one artboard from the reply to the archive: read, plan, convert, write the
// documents, have the companion's file work copy and move the rendered files, pack.
void BM_ExportArtboard(benchmark::State &state) {
    const int nodes = static_cast<int>(state.range(0));
    Road &road = RoadOf(nodes);
    // The high-water mark of the exports alone: what earlier benchmarks and the making of the input
    // left is handed back first, and the mark starts from what this process holds now (the reply
    // text among it).
    malloc_trim(0);
    const double heldMb = StatusMb("VmRSS:");
    ResetPeak();
    std::int64_t archiveBytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const QString archive = road.Export();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        archiveBytes = QFileInfo(archive).size();
        road.service->RemoveBundle(archive);
        state.ResumeTiming();
    }
    const double perExport = seconds / static_cast<double>(state.iterations());
    const double peakMb = StatusMb("VmHWM:");
    // The floor, after the peak memory is read.
    const FloorInput input = FloorOf(road);

    const double floor = bench::FloorSeconds([&] { Floor(road, input); });
    const double replyMb = static_cast<double>(road.reply.size()) / (1024 * 1024);
    const double archiveMb = static_cast<double>(archiveBytes) / (1024 * 1024);
    state.counters["ratio"] = perExport / floor;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["files"] = static_cast<double>(road.rendered.size() + 5);
    state.counters["reply_mb"] = replyMb;
    state.counters["archive_mb"] = archiveMb;
    state.counters["held_before_mb"] = heldMb;
    state.counters["peak_rss_mb"] = peakMb;
    state.counters["peak_per_reply_and_archive"] = peakMb / (replyMb + archiveMb);
}

void BM_FloorExport(benchmark::State &state) {
    const Road &road = RoadOf(static_cast<int>(state.range(0)));
    const FloorInput input = FloorOf(road);
    for (auto _ : state) {
        Floor(road, input);
    }
}

BENCHMARK(BM_ExportArtboard)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)

    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorExport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
