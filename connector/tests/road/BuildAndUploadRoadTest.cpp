// The export road end to end with the real programs on loopback: design-app-sim renders, the real
// brivan-companion copies and moves, the bundle writer packs and the real cloud-standin receives,
// all driven through the document service as the upload page drives it. The archives the cloud
// kept are read back by an independent reader (Python's zipfile).

#include "CloudHarness.h"
#include "CompanionRoad.h"
#include "SimHarness.h"
#include "support/JsonDifference.h"
#include "support/StaticAuthProvider.h"

#include "NamedCase.h"
#include "QtPrinters.h"
#include "TestWait.h"
#include "api/ApiConnector.h"
#include "appdata/ApplicationData.h"
#include "connectors/ConnectorFactory.h"
#include "core/OperationCanceledException.h"
#include "core/TimeoutException.h"
#include "packages/ManifestPackageCatalog.h"
#include "platforms/ProjectParameters.h"
#include "protocol/ProtocolJson.h"
#include "protocol/XdExceptions.h"
#include "renditions/GetRenditionsLogic.h"
#include "services/ApplicationLocator.h"
#include "services/DocumentService.h"
#include "writer/BundleService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stop_token>

#include <signal.h>

namespace brivan::xd {
namespace {

using namespace std::chrono_literals;
using brivan::test::CloudProcess;
using brivan::test::SimProcess;
using brivan::test::WaitFor;
using GetRenditionsLogic::Data;
using Json = nlohmann::json;
using ProjectParameters::ScaleEnum;

// The company that ProjectFor puts a new project under.
const QString DemoCompany = QStringLiteral("5d1a000000000000000000c1");

// Throws when the file can't be opened, and the parser throws on malformed text, so a missing
// golden file or document ends in a failure and not in a comparison with nothing.
Json ReadJson(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return Json::parse(file.readAll().toStdString());
}

void WriteJson(const QString &path, const Json &json) {
    QFile file(path);
    // Opening for writing truncates an earlier file, and write gives -1 on failure. The QFile
    // closes at the end of the function, so the text is on disk before the caller starts a program
    // that reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(json.dump())) < 0) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// The road's sample document: the phone app's two artboards and the web page's one, with the phone
// app's prototype links (none of which starts on the web page).
Json SampleDocument() {
    Json sample = ReadJson(BRIVAN_SIM_DOCUMENTS "/phone-app.json");
    const Json web = ReadJson(BRIVAN_SIM_DOCUMENTS "/web-page.json");
    // The web artboard goes behind the phone app's two, which gives the order home, details,
    // landing that the listing test relies on. Only the artboards are taken over; the rest of the
    // web document is dropped.
    for (const Json &artboard : web["document"]["artboards"]) {
        sample["document"]["artboards"].push_back(artboard);
    }
    return sample;
}

Json Layer(const std::string &id, const std::string &name, double x) {
    // Each layer is the same 20 by 12 rectangle, with equal bounds and visual bounds; only the id,
    // name and x position differ.
    const Json bounds{{"x", x}, {"y", 10}, {"w", 20}, {"h", 12}};
    return Json{{"id", id},
                {"type", "shape"},
                {"subType", "rect"},
                {"name", name},
                {"opacity", 1},
                {"bounds", bounds},
                {"visualBounds", bounds},
                {"markedForExport", true},
                {"styles", {{"fill", {{"type", "solid"}, {"enabled", true}, {"color", 4278190335u}}}}}};
}

// Layers whose names try to lead the files elsewhere, on an artboard with an unlikely name of its own.
Json HostileDocument() {
    Json children = Json::array();
    // The names cover parent steps, an absolute path, lone dots, backslashes, a drive prefix, a
    // reserved Windows device name, a length over the 255 bytes common file systems allow,
    // characters outside ASCII, and white space alone.
    const std::vector<std::string> names{"../../outside", "/etc/passwd", "..",  ".",
                                         "a\\..\\b",      "C:\\x",       "CON", std::string(300, 'n'),
                                         "名前 ✓",        "\t"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The ids stay plain, so a node can still be found whatever its name. The last of the ten,
        // layer-9, starts at x 90 and ends at 110, inside the artboard's width of 200.
        children.push_back(Layer("layer-" + std::to_string(i), names[i], 10.0 * static_cast<double>(i)));
    }
    const Json bounds{{"x", 0}, {"y", 0}, {"w", 200}, {"h", 100}};
    // Braces carry meaning here: nlohmann reads a list of pairs that each start with a string as
    // an object, and other lists as arrays. The additional pair round the artboard makes
    // "artboards" an array of one object; without it the artboard itself would stand there.
    return Json{{"document",
                 {{"version", "10.0.12"},
                  {"artboards",
                   {{{"id", "hostile"},
                     {"type", "artboard"},
                     {"name", "../\"board\"/.."},
                     {"opacity", 1},
                     {"bounds", bounds},
                     {"visualBounds", bounds},
                     {"styles", {{"fill", {{"type", "solid"}, {"enabled", true}, {"color", 4294967295u}}}}},
                     {"children", children}}}}}},
                {"interactions", {{"homeArtboardId", "hostile"}, {"triggers", Json::array()}}}};
}

// Searches depth first, starting with the node itself, and gives the first match or null. The
// pointer leads into the artboard's own tree, so it is good only while that document is kept.
const Child *FindNode(const Child &node, const QString &id) {
    if (node.Id == id) {
        return &node;
    }
    if (const auto *container = dynamic_cast<const Container *>(&node)) {
        for (const auto &child : container->Children) {
            // A null child counts as not found, so the search goes on to its siblings.
            if (const Child *found = child ? FindNode(*child, id) : nullptr) {
                return found;
            }
        }
    }
    return nullptr;
}

// Gives the archive name a planned file should have. A subfolder " a " with "b.png" becomes
// "work/a/b.png", and a blank subfolder gives "work/b.png" without a doubled slash, which
// CheckArchive would reject as an empty path part.
QString EntryOf(const Data &entry) {
    const QString subfolder = entry.RequiredSubfolder.trimmed();
    return "work/" + (subfolder.isEmpty() ? QString() : subfolder + "/") + entry.RequiredFileName;
}

// A copy of a progress status that can be compared and printed, so a whole run can be checked
// against one list.
struct Report {
    std::int32_t current;
    std::int32_t max;
    QString message;
    bool operator==(const Report &) const = default;
};

// GoogleTest finds this by the argument's namespace and uses it in failure messages, for example
// "3/7 Preparing 3 of 3".
void PrintTo(const Report &report, std::ostream *out) {
    *out << report.current << "/" << report.max << " " << report.message.toStdString();
}

std::vector<ArtboardRef> Refs(const std::vector<QString> &ids) {
    std::vector<ArtboardRef> refs;
    for (const QString &id : ids) {
        // The names are made up: the sample calls its second artboard "Details", not "Artboard
        // details". An export of these references can therefore work only if it goes by the id.
        refs.push_back({id, "Artboard " + id, true});
    }
    return refs;
}

// Holds the whole road for one test. SetUp writes the documents and signs in to the cloud; the
// test then calls Start, which brings up the other two programs, picks a project with ProjectFor,
// runs Export and looks at what the cloud received, what it stored and what is left in the
// temporary folder. The members are public because the fault rows are free lambdas that reach into
// the fixture.
class ExportToCloudRoadTest : public ::testing::Test {
public:
    void SetUp() override {
        m_documents = m_root.filePath("documents");
        QDir().mkpath(m_documents);
        m_sample = SampleDocument();
        // Both documents have to be on disk before Start, which gives their folder to the design
        // application.
        WriteJson(m_documents + "/sample.json", m_sample);
        WriteJson(m_documents + "/hostile.json", HostileDocument());

        m_api = std::make_shared<client::ApiConnector>(client::ApiClientSettings{
            m_cloud.BaseUrl(), {QStringLiteral("brivan"), QStringLiteral("demo-desk-secret")}, 100s});
        // Sign-in runs on the connector while it has no auth provider yet; its result then becomes
        // the provider for the project and upload calls that follow. ProjectFor therefore needs
        // this step done.
        const auto signIn = WaitFor(m_api->Authorize("demo@brivan.example", "brivan-demo"));
        m_api->SetAuthProvider(std::make_shared<client::test::StaticAuthProvider>(signIn.RequireData()));
    }

    // The design application with the road's documents, the companion configured for it and the
    // application's temporary folder, and the document service over both; the bundle writer's file
    // operations may be wrapped to act on the companion as they go out.
    using FileOperationsWrap =
        std::function<std::shared_ptr<IFileOperations>(std::shared_ptr<IFileOperations>, qint64 companion)>;
    void Start(const QStringList &simArguments = {}, std::chrono::milliseconds replyTimeout = 300s,
               std::chrono::milliseconds requestTimeout = 300s, const FileOperationsWrap &wrap = {}) {
        // The order matters: the companion is configured with the port and output folder of the
        // running design application, and the service is built on the companion's bridge.
        m_sim = std::make_unique<SimProcess>(QStringList{"--documents", m_documents} + simArguments);
        m_companion = std::make_unique<brivan::test::CompanionRoad>(brivan::test::CompanionRoad::Options{
            m_sim->Port(), m_sim->OutputFolder(), m_data.TemporaryFolder(), m_root.path(), 30s, replyTimeout,
            requestTimeout});
        // The wrap goes only round the file operations given to the bundle writer. The connector
        // factory below gets the bare bridge, so requests to the design application are not
        // affected by it. It can be made only now, because it needs the companion's process id.
        std::shared_ptr<IFileOperations> files = m_companion->Bridge();
        if (wrap) {
            files = wrap(std::move(files), m_companion->ProcessId());
        }
        m_service = std::make_shared<DocumentService>(
            std::make_shared<ConnectorFactory>(m_companion->Bridge()),
            std::make_shared<bundle::BundleService>(std::move(files), SharedLogger(), m_data), m_api);
    }

    client::ProjectInfo ProjectFor(const QString &type, const QString &baseline) {
        // Takes the first listed project with this type and baseline and creates one only when
        // there is none, named for instance "Road ios @2x". The cloud's seeded projects are used
        // where they fit.
        const auto listed = WaitFor(m_api->ListProjects());
        for (const client::ProjectInfo &project : listed.RequireData()) {
            if (project.Type == type && project.Baseline == baseline) {
                return project;
            }
        }
        return WaitFor(m_api->CreateProject({"Road " + type + " " + baseline, type, baseline, DemoCompany}))
            .RequireData();
    }

    std::vector<std::shared_ptr<client::DesignInfoBase>> Export(const client::ProjectInfo &project,
                                                                const std::vector<QString> &artboards,
                                                                const QString &document = "sample") {
        return WaitFor(m_service->BuildAndUpload(
                           project, document, Refs(artboards),
                           [this](const ProgressStatus &status) {
                               // The report is recorded before the hook runs, so a hook that stops
                               // the export or breaks a peer still leaves its own step in the
                               // list. The hook is looked up at each report and may be empty.
                               // Reports add up over the exports of one test.
                               m_reports.push_back({status.Current, status.Max, status.Message});
                               if (onReport) {
                                   onReport(status);
                               }
                           },
                           m_stop.get_token()),
                       90s);
    }

    // What the application's temporary folder still holds of bundles.
    QStringList LeftBehind() const {
        // Hidden and system entries are listed too, so a leftover can't go unnoticed by its kind;
        // without the filter for "." and ".." the list would not be empty for an existing folder.
        // A folder that doesn't exist also gives an empty list.
        return QDir(m_data.TemporaryFolder() + "/brivan/xd")
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The artboard identifiers of the uploads the cloud received, in arrival order.
    QStringList UploadedArtboards() const {
        // Finds the artboardId field in a multipart body: its name with or without quotes, further
        // header lines if there are any, the blank line, then the value up to the line end. A part
        // that ends in name="artboardId", a blank line and "home" gives "home".
        static const QRegularExpression part(
            QStringLiteral("name=\"?artboardId\"?\\r\\n(?:[^\\r\\n]+\\r\\n)*\\r\\n([^\\r\\n]*)\\r\\n"));
        QStringList artboards;
        for (const auto &request : m_cloud.Requests()) {
            if (request.Method == "POST" && request.Target == "/api/v1/bundles/upload") {
                // Decoding the body as UTF-8 garbles the packed bytes but leaves the ASCII field
                // readable. An upload without the field adds an empty string, so it still counts
                // in the comparison.
                artboards.append(part.match(QString::fromUtf8(request.Body)).captured(1));
            }
        }
        return artboards;
    }

    QStringList StoredArchives() const {
        // Lists what the cloud kept, which can be less than what it was sent: an upload it
        // answered with a server error appears in UploadedArtboards but not here.
        return QDir(m_cloud.DataFolder() + "/uploads").entryList({"*.zip"}, QDir::Files);
    }

    const Artboard &ArtboardOf(const QString &document, const QString &id) {
        // Each document is parsed once and kept in the map. Adding to a std::map doesn't move its
        // other entries, so references returned earlier stay good for as long as the fixture
        // lives.
        auto found = m_read.find(document);
        if (found == m_read.end()) {
            const std::string text = ReadJson(m_documents + "/" + document + ".json").dump();
            found =
                m_read.emplace(document, ProtocolJson::ReadReply<GetDocumentResponse>(text).Document).first;
        }
        for (const auto &artboard : found->second.Artboards) {
            if (artboard->Id == id) {
                return *artboard;
            }
        }
        throw std::runtime_error("no artboard " + id.toStdString());
    }

    // Reads one archive the cloud kept with Python's zipfile and checks it against the artboard's
    // plan: the entries in order (the five documents by name, then the plan), every entry deflated
    // and its CRC right, every PNG as large as its node at its scale, and, when given, the five
    // documents against their golden files.
    void CheckArchive(const QString &designId, const Artboard &artboard, ScaleEnum baseline,
                      const char *golden = nullptr) {
        SCOPED_TRACE(artboard.Id.toStdString());
        const QString archive = m_cloud.DataFolder() + "/uploads/" + designId + ".zip";
        const QString folder = m_root.filePath("unpacked/" + designId);
        QProcess python;
        python.start(QStandardPaths::findExecutable("python3"), {BRIVAN_BUNDLE_READER, archive, folder});
        // A failed ASSERT leaves only this helper, and the calling test goes on with its next
        // check. The reader has 30 seconds; its exit code is looked at only once it has finished.
        ASSERT_TRUE(python.waitForFinished(30000) && python.exitCode() == 0)
            << python.readAllStandardError().toStdString();
        const Json read = Json::parse(python.readAllStandardOutput().toStdString());
        EXPECT_TRUE(read["bad"].is_null()) << "a bad CRC in " << read["bad"];

        // The plan is worked out anew from the document as the test reads it, so the archive is
        // held against what the artboard and baseline call for and not against what the export
        // reported.
        const std::vector<Data> plan = GetRenditionsLogic::PrepareGetRenditionsRequest(baseline, artboard);
        std::vector<std::string> expected{"work/assets_bounds.json", "work/colors.json", "work/document.json",
                                          "work/flow.json", "work/fonts.json"};
        for (const Data &entry : plan) {
            expected.push_back(EntryOf(entry).toStdString());
        }
        std::vector<std::string> names;
        for (const Json &entry : read["entries"]) {
            names.push_back(entry["name"].get<std::string>());
            // 8 is the ZIP format's number for deflate.
            EXPECT_EQ(entry["method"], 8) << names.back() << " is not deflated";
            // An empty part stands for a leading, trailing or doubled slash: "/etc/passwd" splits
            // into an empty part, "etc" and "passwd" and fails here.
            for (const QString &part : QString::fromStdString(names.back()).split('/')) {
                EXPECT_TRUE(part != ".." && part != "." && !part.isEmpty()) << names.back();
            }
        }
        // Compares whole lists, so a missing, surplus, repeated or misplaced entry fails.
        EXPECT_EQ(names, expected);

        for (const Data &entry : plan) {
            // Renditions of other kinds have no pixel size to check, so they are passed over.
            const auto *png = dynamic_cast<const PngRendition *>(entry.Rendition.get());
            if (!png) {
                continue;
            }
            const Child *node = FindNode(artboard, png->NodeId);
            ASSERT_NE(node, nullptr) << png->NodeId.toStdString();
            const QImage image(folder + "/" + EntryOf(entry));
            // Sizes are rounded up: a node 12.5 wide at scale 1.5 comes to 18.75 and needs 19
            // pixels. The lower limit of 1 covers a node without width. A file that can't be read
            // as an image gives width 0 and so fails as well.
            EXPECT_EQ(image.width(), std::max(1.0, std::ceil(node->Bounds.Width * png->Scale)))
                << EntryOf(entry).toStdString();
            EXPECT_EQ(image.height(), std::max(1.0, std::ceil(node->Bounds.Height * png->Scale)))
                << EntryOf(entry).toStdString();
        }

        if (golden) {
            for (const char *name :
                 {"document.json", "colors.json", "fonts.json", "assets_bounds.json", "flow.json"}) {
                Json actual = ReadJson(folder + "/work/" + name);
                // Erasing by key throws on a JSON array, so only objects have their time stamp
                // taken out before the comparison.
                if (actual.is_object()) {
                    actual.erase("timestamp");
                }
                const Json wanted = ReadJson(QString(BRIVAN_GOLDEN "/") + golden + "/" + name);
                EXPECT_EQ(bundle::test::JsonDifference(wanted, actual), "") << golden << "/" << name;
            }
        }
    }

    // Declared first because the application data below takes its paths from it when it is
    // constructed. Members are destroyed in reverse order, so the folder is removed last, after
    // the service, the companion, the design application and the cloud have gone.
    QTemporaryDir m_root;
    QString m_documents;
    Json m_sample;
    std::map<QString, Document> m_read;
    platform::ApplicationData m_data{m_root.filePath("data"), m_root.filePath("cache")};
    CloudProcess m_cloud;
    std::shared_ptr<client::ApiConnector> m_api;
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<brivan::test::CompanionRoad> m_companion;
    std::shared_ptr<DocumentService> m_service;
    // Its token goes into every Export. A stop can't be taken back, so a later export in the same
    // test would start out cancelled.
    std::stop_source m_stop;
    std::vector<Report> m_reports;
    // Runs inside the export's progress callback, after the report is recorded; empty unless a
    // test sets it.
    std::function<void(const ProgressStatus &)> onReport;
    // A member so that it goes on ticking after the progress callback that starts it has returned.
    QTimer m_poll;
};

// The baseline picks the cloud project and the scale gives the expected plan, so the two have to
// name the same density. Only the artboard named in goldenArtboard is compared with the golden
// folder; the others get the structural checks.
struct PlatformCase : brivan::test::NamedCase {
    QString type;
    QString baseline;
    ScaleEnum scale;
    QString goldenArtboard;
    const char *golden;
};

class PlatformRoadTest : public ExportToCloudRoadTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformRoadTest, ThreeArtboardsArriveAsTheirBundlesAndNothingStaysBehind) {
    const PlatformCase &c = GetParam();
    Start();
    const std::vector<QString> artboards{"home", "details", "landing"};
    const auto designs = Export(ProjectFor(c.type, c.baseline), artboards);

    // An export of n artboards has 2n + 1 steps: n preparations, n uploads and the completion,
    // with the request to the design application as step 0. Three artboards give a maximum of 7.
    // All preparations come before the first upload, which the fault cases depend on.
    EXPECT_EQ(m_reports, (std::vector<Report>{{0, 7, "Requesting Adobe XD"},
                                              {1, 7, "Preparing 1 of 3"},
                                              {2, 7, "Preparing 2 of 3"},
                                              {3, 7, "Preparing 3 of 3"},
                                              {4, 7, "Uploading 1 of 3"},
                                              {5, 7, "Uploading 2 of 3"},
                                              {6, 7, "Uploading 3 of 3"},
                                              {7, 7, "Upload completed"}}));
    EXPECT_EQ(UploadedArtboards(), (QStringList{"home", "details", "landing"}));
    // The loop below indexes by position, and the designs have to come back in the order in which
    // the artboards were asked for.
    ASSERT_EQ(designs.size(), 3u);
    for (std::size_t i = 0; i < designs.size(); ++i) {
        EXPECT_EQ(designs[i]->ArtboardId, artboards[i]);
        EXPECT_EQ(designs[i]->Type, c.type);
        EXPECT_EQ(designs[i]->Baseline, c.baseline);
        const QString golden = artboards[i] == c.goldenArtboard ? QString(c.golden) : QString();
        CheckArchive(designs[i]->Id, ArtboardOf("sample", artboards[i]), c.scale,
                     golden.isEmpty() ? nullptr : c.golden);
    }
    EXPECT_EQ(LeftBehind(), QStringList()) << "a bundle folder stays in the temporary folder";
}

// Each platform has its golden files for a different artboard, so between them the three rows
// compare all three.
INSTANTIATE_TEST_SUITE_P(
    EachPlatform, PlatformRoadTest,
    ::testing::Values(
        PlatformCase{{"ios"}, "ios", "@2x", ScaleEnum::ios2x, "home", "home-ios-2x"},
        PlatformCase{
            {"android"}, "android", "mdpi", ScaleEnum::androidMdpi, "details", "details-android-mdpi"},
        PlatformCase{{"web"}, "web", "1x", ScaleEnum::web1x, "landing", "landing-web-1x"}),
    brivan::test::CaseName);

// One row per fault of a peer or of the user's hand, on the same road, and what the caller sees.
struct FaultCase : brivan::test::NamedCase {
    // The rows fill these fields by position, with the first braces going to the base class that
    // holds the name. A new field belongs at the end with a default, as the last two are, or each
    // row has to be changed.
    QStringList simArguments;
    // Runs once everything is started and before the project is looked up, so a fault set here
    // must spare the project calls: the slow cloud is limited to the upload path.
    std::function<void(ExportToCloudRoadTest &)> arrange;
    std::function<void(ExportToCloudRoadTest &, const ProgressStatus &)> onReport;
    std::vector<QString> artboards{"home", "details", "landing"};
    std::string outcome;  // "done", "cancelled", or a part of the failure's message
    QStringList uploaded; // what the cloud was sent
    // Kept apart from the uploads because the two differ when the cloud refuses a bundle it was
    // sent.
    int stored;           // what the cloud kept
    std::chrono::milliseconds replyTimeout = 300s;
    QString document = "sample";
};

class FaultRoadTest : public ExportToCloudRoadTest, public ::testing::WithParamInterface<FaultCase> {};

void OnMessage(const char *message, std::function<void(ExportToCloudRoadTest &)> action,
               ExportToCloudRoadTest &t, const ProgressStatus &status) {
    // The text has to equal the report exactly; with any other wording the action doesn't run and
    // the row's fault is not set. The action runs inside the progress callback, at the start of
    // the step it names.
    if (status.Message == QLatin1String(message)) {
        action(t);
    }
}

TEST_P(FaultRoadTest, TheExportEndsAsTheUserShouldSeeItAndLeavesNothing) {
    const FaultCase &c = GetParam();
    Start(c.simArguments, c.replyTimeout);
    if (c.arrange) {
        c.arrange(*this);
    }
    if (c.onReport) {
        // Joins the row's callback to this fixture. The row is owned by GoogleTest and outlives
        // the test body, so holding it by reference is fine.
        onReport = [this, &c](const ProgressStatus &status) { c.onReport(*this, status); };
    }
    // Stands outside the try block, so a failure to get a project fails the test by itself and
    // isn't taken for the outcome of the export.
    const client::ProjectInfo project = ProjectFor("ios", "@2x");
    std::string outcome = "done";
    std::vector<std::shared_ptr<client::DesignInfoBase>> designs;
    try {
        designs = Export(project, c.artboards, c.document);
    } catch (const OperationCanceledException &) {
        // This handler must come before the general one, or a cancelled export would be recorded
        // by its message and not as "cancelled".
        outcome = "cancelled";
    } catch (const std::exception &error) {
        outcome = error.what();
    }
    // The two fixed words are compared whole; for a failure, a part of the message is enough.
    if (c.outcome == "done" || c.outcome == "cancelled") {
        EXPECT_EQ(outcome, c.outcome);
    } else {
        EXPECT_NE(outcome.find(c.outcome), std::string::npos) << outcome;
    }
    EXPECT_EQ(UploadedArtboards(), c.uploaded);
    EXPECT_EQ(StoredArchives().size(), c.stored);
    // After an exception there are no designs, so archives are opened only for exports that ended
    // well. For the rest, only their number is checked above.
    for (std::size_t i = 0; i < designs.size(); ++i) {
        CheckArchive(designs[i]->Id, ArtboardOf(c.document, c.artboards[i]), ScaleEnum::ios2x);
    }
    EXPECT_EQ(LeftBehind(), QStringList()) << "a bundle folder stays in the temporary folder";
}

const QStringList AllThree{"home", "details", "landing"};

// Since all artboards are prepared before the first upload, a fault during preparation leaves the
// cloud with nothing. A fault at upload 2 comes when the first bundle is already stored, and the
// third is not sent.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultRoadTest,
    ::testing::Values(
        FaultCase{{"design application closed"},
                  {},
                  [](ExportToCloudRoadTest &t) { t.m_sim->Kill(); },
                  {},
                  {"home", "details", "landing"},
                  ApplicationClosedException().what(),
                  {},
                  0},
        FaultCase{{"design application restarted mid export"},
                  {},
                  {},
                  [](ExportToCloudRoadTest &t, const ProgressStatus &status) {
                      // The restart hits with one artboard prepared and two to go. The row expects
                      // all three bundles all the same, so the export has to get over the lost
                      // application.
                      OnMessage(
                          "Preparing 2 of 3", [](ExportToCloudRoadTest &t) { t.m_sim->Restart(); }, t,
                          status);
                  },
                  {"home", "details", "landing"},
                  "done",
                  AllThree,
                  3},
        FaultCase{{"cancelled between artboards"},
                  {},
                  {},
                  [](ExportToCloudRoadTest &t, const ProgressStatus &status) {
                      // The stop comes before any upload has begun, so nothing reaches the cloud.
                      OnMessage(
                          "Preparing 2 of 3", [](ExportToCloudRoadTest &t) { t.m_stop.request_stop(); }, t,
                          status);
                  },
                  {"home", "details", "landing"},
                  "cancelled",
                  {},
                  0},
        FaultCase{
            {"cancelled during an upload"},
            {},
            [](ExportToCloudRoadTest &t) {
                // The slowed answer keeps the first upload open for 1.5 seconds, long enough for a
                // check every 10 ms to see the request arrive and stop the export before the
                // answer is out.
                t.m_cloud.Control({{"fault", "slow"}, {"ms", 1500}, {"path", "/api/v1/bundles/upload"}});
            },
            [](ExportToCloudRoadTest &t, const ProgressStatus &status) {
                // Stopped once the cloud has the first upload and is still answering it.
                OnMessage(
                    "Uploading 1 of 3",
                    [](ExportToCloudRoadTest &t) {
                        // The report comes before the upload is sent, so stopping right here would
                        // be too early. The timer watches the cloud's list of requests and stops
                        // the export once the first upload shows up in it.
                        QObject::connect(&t.m_poll, &QTimer::timeout, [&t] {
                            if (!t.UploadedArtboards().isEmpty()) {
                                t.m_stop.request_stop();
                                // Ends the polling, since one stop is enough. The cloud still
                                // finishes the upload it has, so the row expects one stored
                                // archive although the caller sees a cancelled export.
                                t.m_poll.stop();
                            }
                        });
                        t.m_poll.start(10);
                    },
                    t, status);
            },
            {"home", "details", "landing"},
            "cancelled",
            {"home"},
            1},
        FaultCase{{"an artboard the document lacks"},
                  {},
                  {},
                  {},
                  {"home", "no-such-artboard", "landing"},
                  "The document has no artboard \"no-such-artboard\".",
                  {},
                  0},
        FaultCase{{"renditions of one file name"},
                  {"--same-file-name"},
                  {},
                  {},
                  {"home", "details", "landing"},
                  "done",
                  AllThree,
                  3},
        FaultCase{{"fewer renditions than planned"},
                  {"--fewer-renditions"},
                  {},
                  {},
                  {"home", "details", "landing"},
                  " renditions returned",
                  {},
                  0},
        FaultCase{
            {"the cloud failing the second upload"},
            {},
            {},
            [](ExportToCloudRoadTest &t, const ProgressStatus &status) {
                OnMessage(
                    "Uploading 2 of 3",
                    [](ExportToCloudRoadTest &t) {
                        // Set only when the second upload is announced, so the first has gone
                        // through. The cloud is sent two bundles and keeps one.
                        t.m_cloud.Control({{"fault", "server-error"}, {"path", "/api/v1/bundles/upload"}});
                    },
                    t, status);
            },
            {"home", "details", "landing"},
            "Something went wrong on our side",
            {"home", "details"},
            1},
        FaultCase{{"the cloud cutting its answer to the second upload"},
                  {},
                  {},
                  [](ExportToCloudRoadTest &t, const ProgressStatus &status) {
                      OnMessage(
                          "Uploading 2 of 3",
                          [](ExportToCloudRoadTest &t) {
                              // Here the bundle is stored and only the answer is lost: the caller
                              // sees a failure while the cloud holds two archives. The list of
                              // uploads has "details" once, so the upload is not sent again.
                              t.m_cloud.Control({{"fault", "cut-reply"}, {"path", "/api/v1/bundles/upload"}});
                          },
                          t, status);
                  },
                  {"home", "details", "landing"},
                  "failed: Connection closed",
                  {"home", "details"},
                  2},
        FaultCase{{"a rendition outside the output folder"},
                  {"--outside-output"},
                  {},
                  {},
                  {"home", "details", "landing"},
                  "Refused",
                  {},
                  0},
        FaultCase{{"design application frozen while rendering"},
                  {},
                  {},
                  [](ExportToCloudRoadTest &t, const ProgressStatus &status) {
                      OnMessage(
                          "Preparing 2 of 3",
                          [](ExportToCloudRoadTest &t) {
                              // The freeze goes over a control connection of its own to the design
                              // application's port. The application then stays silent, and the
                              // row's reply time-out of 1 second, in place of the usual 300, ends
                              // the wait.
                              brivan::test::FrameClient(t.m_sim->Port()).Call({{"control", "freeze"}});
                          },
                          t, status);
                  },
                  {"home", "details", "landing"},
                  "did not answer in time",
                  {},
                  0,
                  1s},
        FaultCase{{"layer names that try to lead elsewhere"},
                  {},
                  {},
                  {},
                  {"hostile"},
                  "done",
                  {"hostile"},
                  1,
                  300s,
                  "hostile"}),
    brivan::test::CaseName);

// A page that starts two exports on its document service and is gone before either ends, and
// stops the second once its first upload is begun: each export keeps to its own bundles, the first
// ends as if alone, and the second uploads only what it had begun.
TEST_F(ExportToCloudRoadTest, TwoExportsAtOnceOfAServiceLetGoStayApart) {
    Start();
    const client::ProjectInfo project = ProjectFor("ios", "@2x");
    // The second export has a stop source of its own, so stopping it leaves the first, which runs
    // on the fixture's token, untouched.
    std::stop_source stopSecond;
    // The service is called directly here because Export would wait for the end. Both tasks are
    // under way before either is waited for, and both include "details", so bundles kept by
    // artboard alone would get in each other's way.
    auto first = m_service->BuildAndUpload(
        project, "sample", Refs({"home", "details"}),
        [this](const ProgressStatus &status) {
            m_reports.push_back({status.Current, status.Max, status.Message});
        },
        m_stop.get_token());
    auto second = m_service->BuildAndUpload(
        project, "sample", Refs({"landing", "details"}),
        [&stopSecond](const ProgressStatus &status) {
            if (status.Message == QLatin1String("Uploading 1 of 2")) {
                // Stops in the report itself, not later as in the polled case. The upload of
                // "landing" that the report announces still reaches the cloud; "details" of this
                // export does not.
                stopSecond.request_stop();
            }
        },
        stopSecond.get_token());
    // Drops the fixture's reference while both exports are unfinished, so they have to keep alive
    // whatever they still need.
    m_service.reset();

    const auto designs = WaitFor(std::move(first), 90s);
    EXPECT_THROW(WaitFor(std::move(second), 90s), OperationCanceledException);
    ASSERT_EQ(designs.size(), 2u);
    EXPECT_EQ(designs[0]->ArtboardId, "home");
    EXPECT_EQ(designs[1]->ArtboardId, "details");
    // Two artboards make 2 * 2 + 1 = 5 steps. Only the first export writes to this list, so a
    // report of the second would show up as a surplus line.
    EXPECT_EQ(m_reports, (std::vector<Report>{{0, 5, "Requesting Adobe XD"},
                                              {1, 5, "Preparing 1 of 2"},
                                              {2, 5, "Preparing 2 of 2"},
                                              {3, 5, "Uploading 1 of 2"},
                                              {4, 5, "Uploading 2 of 2"},
                                              {5, 5, "Upload completed"}}));
    QStringList uploaded = UploadedArtboards();
    // The uploads of the two exports may arrive in any order relative to each other, so the list
    // is sorted first. The single "details" belongs to the first export.
    uploaded.sort();
    EXPECT_EQ(uploaded, (QStringList{"details", "home", "landing"}));
    for (const auto &design : designs) {
        CheckArchive(design->Id, ArtboardOf("sample", design->ArtboardId), ScaleEnum::ios2x);
    }
    EXPECT_EQ(LeftBehind(), QStringList()) << "a bundle folder stays in the temporary folder";
}

// Stops the companion as each copy request goes out to it, so the request waits unread.
class CopyToAStoppedCompanion : public IFileOperations {
public:
    CopyToAStoppedCompanion(std::shared_ptr<IFileOperations> files, qint64 companion)
        : m_files(std::move(files)), m_companion(static_cast<pid_t>(companion)) {}
    // The signal goes out before the request is passed on; the other way round, the companion
    // could carry out the copy before it stops. A process can't catch or ignore SIGSTOP, so the
    // request stays unread until SIGCONT. The other two operations are passed on unchanged.
    QCoro::Task<> CopyAll(QStringList sources, QString targetFolder) override {
        ::kill(m_companion, SIGSTOP);
        co_await m_files->CopyAll(std::move(sources), std::move(targetFolder));
    }
    QCoro::Task<> MoveAll(QStringList sources, QString targetFolder) override {
        co_await m_files->MoveAll(std::move(sources), std::move(targetFolder));
    }
    QCoro::Task<> Move(QString source, QString target) override {
        co_await m_files->Move(std::move(source), std::move(target));
    }

private:
    std::shared_ptr<IFileOperations> m_files;
    pid_t m_companion;
};

// A companion frozen while the copy request waits for it: the export gives up at the request
// time-out and removes its bundle; when the companion goes on and carries out the request that is
// no longer wanted, it makes no folder of that bundle again and copies nothing into one.
TEST_F(ExportToCloudRoadTest, ACopyCarriedOutAfterTheExportGaveUpLeavesNothing) {
    // Only the request time-out is short; the reply time-out stays at 300 seconds. The 1.5 seconds
    // are therefore what ends the export.
    Start({}, 300s, 1500ms, [](std::shared_ptr<IFileOperations> files, qint64 companion) {
        return std::make_shared<CopyToAStoppedCompanion>(std::move(files), companion);
    });
    const client::ProjectInfo project = ProjectFor("ios", "@2x");
    EXPECT_THROW(Export(project, {"home"}), TimeoutException);
    // Checked while the companion is still stopped, so the empty folder is the export's own
    // cleaning up.
    EXPECT_EQ(LeftBehind(), QStringList());

    ::kill(static_cast<pid_t>(m_companion->ProcessId()), SIGCONT);
    // The companion answers the next request only once it has carried out the one before.
    WaitFor(m_service->GetCurrentDocument(), 30s);
    // By now the late copy has been carried out, so a folder it had made again would be seen here.
    EXPECT_EQ(LeftBehind(), QStringList()) << "the late copy made the bundle's folders again";
    EXPECT_EQ(UploadedArtboards(), QStringList());
}

TEST_F(ExportToCloudRoadTest, TheLocatorFindsThePackageTheDesignApplicationInstalled) {
    Start();
    // The catalogue reads the folder under the design application's data home, so that application
    // has to be started first.
    ApplicationLocator locator(
        std::make_shared<platform::ManifestPackageCatalog>(m_sim->DataHome() + "/brivan/packages"));
    EXPECT_TRUE(locator.IsInstalled());
    EXPECT_EQ(locator.GetVersion(), (platform::PackageVersion{10, 0, 12, 9}));
    // This folder is not created by the test. Asking for a version there has to throw, not give an
    // empty version.
    ApplicationLocator nowhere(std::make_shared<platform::ManifestPackageCatalog>(m_root.filePath("none")));
    EXPECT_THROW(nowhere.GetVersion(), ApplicationNotFoundException);
}

TEST_F(ExportToCloudRoadTest, TheCurrentDocumentAndItsArtboardsAreListed) {
    Start();
    // A document goes by its file name without the extension: this one was written as
    // hostile.json.
    EXPECT_EQ(WaitFor(m_service->GetCurrentDocument()), std::optional<QString>("hostile"));
    const auto artboards = WaitFor(m_service->GetArtboards("sample"));
    ASSERT_EQ(artboards.size(), 3u);
    // The order is that of SampleDocument: the phone app's two artboards, then the web page's one.
    // Id and name are separate, as "details" and "Details" show, and the export calls take the id.
    EXPECT_EQ(artboards[0].Id, "home");
    EXPECT_TRUE(artboards[0].Selected);
    EXPECT_EQ(artboards[1].Name, "Details");
    EXPECT_FALSE(artboards[1].Selected);
    EXPECT_EQ(artboards[2].Id, "landing");
}

} // namespace
} // namespace brivan::xd
