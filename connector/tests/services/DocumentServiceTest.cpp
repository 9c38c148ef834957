// The document service over fakes of the design application, the bundle writer and the web API: the
// order of the work, the progress it reports, where it stops when asked, and what it leaves.
#include "support/FakeApiConnector.h"

#include "NamedCase.h"
#include "QtPrinters.h"
#include "TestWait.h"
#include "core/OperationCanceledException.h"
#include "protocol/ProtocolJson.h"
#include "protocol/XdExceptions.h"
#include "services/DocumentService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <stop_token>

namespace brivan::xd {

// Beside the record, where the test framework looks for it.
void PrintTo(const ArtboardRef &artboard, std::ostream *out) {
    *out << artboard.Id.toStdString() << " \"" << artboard.Name.toStdString() << "\""
         << (artboard.Selected ? " selected" : "");
}

namespace {

using brivan::test::WaitFor;
using Json = nlohmann::json;

// Every call the fakes received, in order, as one line each: "generate a", "bundle a", "upload a",
// "remove /bundles/a/bundle.zip"...
using Journal = std::vector<std::string>;

// The optional gives three cases: true and false are written out, while nullopt leaves the
// "selected" key out altogether, so that a document silent about the selection can be tested as
// well.
Json Artboard(const char *id, std::optional<bool> selected) {
    Json artboard{{"id", id},
                  {"type", "artboard"},
                  {"name", std::string("Artboard ") + id},
                  {"bounds", {{"x", 0}, {"y", 0}, {"w", 100}, {"h", 100}}},
                  {"children", Json::array()}};
    if (selected) {
        artboard["selected"] = *selected;
    }
    return artboard;
}

// Plays the design application with one fixed document: artboard a is selected, b is not, and c
// does not say. The journal is held by reference and has to outlive the fake.
class FakeConnector : public IConnector {
public:
    explicit FakeConnector(Journal &journal) : m_journal(journal) {
        // The document goes through JSON text and ProtocolJson instead of being filled in by hand,
        // so what a missing "selected" key turns into is decided by the parsing and not by this
        // fake.
        const Json reply{
            {"document",
             {{"version", "10"},
              {"artboards", {Artboard("a", true), Artboard("b", false), Artboard("c", std::nullopt)}}}}};
        m_document = ProtocolJson::ReadReply<GetDocumentResponse>(reply.dump());
    }

    ListDocumentsResponse listed;
    // Runs when a rendering is asked for, with the artboard; may throw to fail it.
    std::function<void(const QString &)> rendering;

    QCoro::Task<> Connect() override { co_return; }
    // Returning a const lvalue forces a copy, so the member keeps its value for the next call.
    QCoro::Task<ListDocumentsResponse> ListDocuments() override { co_return std::as_const(listed); }
    QCoro::Task<GetDocumentResponse> GetDocument(QString document) override {
        m_journal.push_back("document " + document.toStdString());
        co_return std::as_const(m_document);
    }
    QCoro::Task<GetInteractionsResponse> GetInteractions(QString document) override {
        m_journal.push_back("interactions " + document.toStdString());
        GetInteractionsResponse reply;
        reply.Interactions.HomeArtboardId = "a";
        co_return reply;
    }
    QCoro::Task<GenerateResponse> Generate(QString document, std::vector<RenditionPtr> renditions) override {
        // One call is taken to render one artboard, so the first rendition names it for the
        // journal. An empty list gives an empty name.
        const QString artboard = renditions.empty() ? QString() : renditions.front()->NodeId;
        m_journal.push_back("generate " + artboard.toStdString());
        if (rendering) {
            // Runs after the journal line is written, so a rendering that throws still counts as
            // asked for, while no "bundle" line follows for that artboard.
            rendering(artboard);
        }
        GenerateResponse reply;
        for (std::size_t i = 0; i < renditions.size(); ++i) {
            // One path for each rendition, in the order asked for: the third rendition of artboard
            // c becomes /out/c/2.png. The index in the name lets a test see whether a path ended
            // up at the right entry of the plan.
            reply.RawRenditions.append("/out/" + artboard + "/" + QString::number(i) + ".png");
        }
        co_return reply;
    }

private:
    Journal &m_journal;
    GetDocumentResponse m_document;
};

// Hands out the same connector each time and counts the calls, so a test can tell whether the
// design application was approached at all.
class FakeFactory : public IConnectorFactory {
public:
    explicit FakeFactory(std::shared_ptr<IConnector> connector) : m_connector(std::move(connector)) {}
    int created = 0;
    QCoro::Task<std::shared_ptr<IConnector>> Create() override {
        ++created;
        co_return std::as_const(m_connector);
    }

private:
    std::shared_ptr<IConnector> m_connector;
};

// Makes up an archive path from the artboard's id and writes no file. An archive left behind
// therefore shows as a "bundle" line in the journal that has no "remove" line to match it.
class FakeBundles : public bundle::IBundleService {
public:
    explicit FakeBundles(Journal &journal) : m_journal(journal) {}

    // Runs for each bundle with its artboard; may throw to fail it (a failed bundle leaves nothing).
    std::function<void(const QString &)> writing;
    // The renditions of each bundle in call order, as the service passed them on after rendering.
    std::vector<std::vector<GetRenditionsLogic::Data>> plans;

    QCoro::Task<QString> CreateBundle(Document, QString artboardId,
                                      std::vector<GetRenditionsLogic::Data> renditions,
                                      Interactions interactions) override {
        // Runs before the journal line, the reverse of the rendering hook. A bundle that throws is
        // not recorded, so the tests that compare removals with bundles expect no removal for it.
        if (writing) {
            writing(artboardId);
        }
        m_journal.push_back("bundle " + artboardId.toStdString() + " home " +
                            interactions.HomeArtboardId.toStdString());
        plans.push_back(std::move(renditions));
        co_return "/bundles/" + artboardId + "/bundle.zip";
    }
    void RemoveBundle(const QString &archivePath) override {
        m_journal.push_back("remove " + archivePath.toStdString());
    }

private:
    Journal &m_journal;
};

// A copy of one progress report together with the address of the status object it came in.
// Equality leaves the address out, so expected reports can be written with nullptr.
struct Report {
    std::int32_t current;
    std::int32_t max;
    QString message;
    // Kept for comparing addresses only. The object belongs to the service and must not be read
    // through this pointer after the callback has returned.
    const ProgressStatus *record;

    bool operator==(const Report &other) const {
        return current == other.current && max == other.max && message == other.message;
    }
};

void PrintTo(const Report &report, std::ostream *out) {
    *out << report.current << "/" << report.max << " " << report.message.toStdString();
}

// The defaults form a pair the service accepts, so a test names only the part it wants to vary.
client::ProjectInfo Project(const QString &type = "ios", const QString &baseline = "@2x") {
    client::ProjectInfo project;
    project.Id = "project-1";
    project.Name = "Harbour";
    project.Type = type;
    project.Baseline = baseline;
    return project;
}

// Names follow the pattern of the fake document, "Artboard a" for "a". Selected stays false even
// for a, which the document marks as selected: an export works on the list it is given, not on the
// selection.
std::vector<ArtboardRef> Refs(const std::vector<const char *> &ids) {
    std::vector<ArtboardRef> refs;
    for (const char *id : ids) {
        refs.push_back({id, QString("Artboard ") + id, false});
    }
    return refs;
}

// Joins the real DocumentService to the fakes. GoogleTest makes a new fixture for each test, so
// the journal, the reports and the stop source start out unused.
class DocumentServiceTest : public ::testing::Test {
public:
    std::vector<std::shared_ptr<client::DesignInfoBase>> Export(std::vector<ArtboardRef> artboards,
                                                                client::ProjectInfo project = Project()) {
        // Waits for the coroutine to finish, so the callback's captures stay valid throughout, and
        // lets its exceptions through to the caller. Each report is stored before onReport runs,
        // which means a report that triggers a stop is recorded too.
        return WaitFor(m_service.BuildAndUpload(
            std::move(project), "doc-1", std::move(artboards),
            [this](const ProgressStatus &status) {
                m_reports.push_back({status.Current, status.Max, status.Message, &status});
                if (onReport) {
                    onReport(status);
                }
            },
            m_stop.get_token()));
    }

    // How many calls of the journal begin so.
    std::size_t Count(const std::string &start) const {
        // A search with rfind from position 0 can match only at the very start of the line, which
        // makes it a prefix test. The trailing space in prefixes such as "bundle " limits them to
        // the whole first word.
        return static_cast<std::size_t>(
            std::count_if(m_journal.begin(), m_journal.end(),
                          [&](const std::string &line) { return line.rfind(start, 0) == 0; }));
    }

    // The outcome of an export: "done" or the failure's message.
    std::string Outcome(std::vector<ArtboardRef> artboards, client::ProjectInfo project = Project()) {
        // The cancellation has its own handler ahead of the general one, so a stop gives the fixed
        // word "cancelled" whatever message the exception carries.
        try {
            Export(std::move(artboards), std::move(project));
            return "done";
        } catch (const OperationCanceledException &) {
            return "cancelled";
        } catch (const std::exception &error) {
            return error.what();
        }
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the journal exists before the fakes that refer to it and outlives them, and the
    // service is built after the three collaborators it receives.
    Journal m_journal;
    std::shared_ptr<FakeConnector> m_connector = std::make_shared<FakeConnector>(m_journal);
    std::shared_ptr<FakeFactory> m_factory = std::make_shared<FakeFactory>(m_connector);
    std::shared_ptr<FakeBundles> m_bundles = std::make_shared<FakeBundles>(m_journal);
    std::shared_ptr<test::FakeApiConnector> m_api = std::make_shared<test::FakeApiConnector>();
    DocumentService m_service{m_factory, m_bundles, m_api};
    // A stop source cannot be reset once a stop was requested, so each stop case needs a fixture
    // of its own, which the parameterized test gives it.
    std::stop_source m_stop;
    std::vector<Report> m_reports;
    std::function<void(const ProgressStatus &)> onReport;
};

TEST_F(DocumentServiceTest, WritesEveryArchiveBeforeUploadingThemInTheGivenOrder) {
    // Uploads enter the same journal through this hook, so a single list shows the order of work
    // across the connector, the bundles and the web API.
    m_api->answer = [this](const test::FakeApiConnector::Upload &upload) {
        m_journal.push_back("upload " + upload.bundle.ArtboardId.toStdString());
        auto design = std::make_shared<client::DesignInfo>();
        design->Id = "design-" + upload.bundle.ArtboardId;
        return design;
    };
    // The order c, a, b differs from the document's a, b, c, so a service that went by the
    // document's order would fail here.
    const auto designs = Export(Refs({"c", "a", "b"}));

    // Two phases are visible: each artboard is rendered and bundled before the next one, and the
    // uploads begin only after the last bundle. Each archive is removed right after its own
    // upload, not at the end. The home artboard a comes from the interactions reply and is the
    // same for every bundle.
    EXPECT_EQ(m_journal,
              (Journal{"document doc-1", "interactions doc-1", "generate c", "bundle c home a", "generate a",
                       "bundle a home a", "generate b", "bundle b home a", "upload c",
                       "remove /bundles/c/bundle.zip", "upload a", "remove /bundles/a/bundle.zip", "upload b",
                       "remove /bundles/b/bundle.zip"}));
    ASSERT_EQ(designs.size(), 3u);
    EXPECT_EQ(designs[0]->Id, "design-c");
    EXPECT_EQ(designs[2]->Id, "design-b");

    // The maximum is twice the number of artboards plus one: three preparations, three uploads and
    // the completion make 7. The request itself is reported as step 0.
    EXPECT_EQ(m_reports, (std::vector<Report>{{0, 7, "Requesting Adobe XD", nullptr},
                                              {1, 7, "Preparing 1 of 3", nullptr},
                                              {2, 7, "Preparing 2 of 3", nullptr},
                                              {3, 7, "Preparing 3 of 3", nullptr},
                                              {4, 7, "Uploading 1 of 3", nullptr},
                                              {5, 7, "Uploading 2 of 3", nullptr},
                                              {6, 7, "Uploading 3 of 3", nullptr},
                                              {7, 7, "Upload completed", nullptr}}));
    // The reports must all come from one status object that the service updates, so a receiver may
    // hold on to its address during the export.
    for (const Report &report : m_reports) {
        EXPECT_EQ(report.record, m_reports.front().record) << "a report of another record";
    }

    // The plan for the project's baseline, with the design application's paths written into it.
    ASSERT_EQ(m_bundles->plans.size(), 3u);
    const auto &plan = m_bundles->plans[0];
    ASSERT_EQ(plan.size(), 3u) << "previews at @2x: preview, document and document@2x";
    EXPECT_EQ(plan[2].RequiredFileName, "document@2x.png");
    // Paths are assigned by position: entry 2 of the plan takes the third path that Generate
    // returned for artboard c.
    EXPECT_EQ(plan[2].RenderedByXdFileName, "/out/c/2.png");

    ASSERT_EQ(m_api->Uploads().size(), 3u);
    const auto &first = m_api->Uploads()[0];
    EXPECT_FALSE(first.withCancellation) << "the upload must go through the overload without a token";
    EXPECT_EQ(first.filePath, "/bundles/c/bundle.zip");
    const client::BundleRequest &request = first.bundle;
    EXPECT_EQ(request.Name, "Artboard c");
    EXPECT_EQ(request.Type, "ios");
    EXPECT_EQ(request.Baseline, "@2x");
    EXPECT_EQ(request.ProjectId, "project-1");
    EXPECT_EQ(request.ArtboardId, "c");
    EXPECT_EQ(request.ArtboardName, "Artboard c");
    EXPECT_EQ(request.Source, "xd");
    EXPECT_TRUE(request.BatchId.isNull());
}

TEST_F(DocumentServiceTest, NoArtboardsAsksForTheDocumentAndUploadsNothing) {
    EXPECT_TRUE(Export({}).empty());
    // The interactions are asked for even though no bundle will carry them. With no artboards the
    // maximum shrinks to 2 * 0 + 1 = 1, so the completion follows directly on the request.
    EXPECT_EQ(m_journal, (Journal{"document doc-1", "interactions doc-1"}));
    EXPECT_EQ(m_reports, (std::vector<Report>{{0, 1, "Requesting Adobe XD", nullptr},
                                              {1, 1, "Upload completed", nullptr}}));
}

TEST_F(DocumentServiceTest, WorksWithoutAProgressReporter) {
    // The single design returned shows that the export ran to its end without a reporter, beyond
    // the first point at which it would have reported.
    EXPECT_EQ(WaitFor(m_service.BuildAndUpload(Project(), "doc-1", Refs({"a"}), {}, {})).size(), 1u);
}

TEST_F(DocumentServiceTest, AProjectOfAnUnknownPlatformOrBaselineFailsBeforeAnythingIsAsked) {
    // The platform is judged first: an empty platform with baseline "1x" is reported as a platform
    // error. The baseline is then judged by platform, so "@2x", which passes for ios, is refused
    // for android.
    const std::pair<client::ProjectInfo, std::string> cases[] = {
        {Project("windows", "@2x"),
         "The project's platform \"windows\" is unknown: it must be ios, android or web."},
        {Project("", "1x"), "The project's platform \"\" is unknown: it must be ios, android or web."},
        {Project("android", "@2x"), "The project's baseline \"@2x\" is unknown for Android: it must be ldpi, "
                                    "mdpi, tvdpi, hdpi, xhdpi, xxhdpi "
                                    "or xxxhdpi."},
        {Project("web", ""), "The project's baseline \"\" is unknown for Web: it must be 1x, 2x or 3x."},
    };
    for (const auto &[project, message] : cases) {
        EXPECT_EQ(Outcome(Refs({"a"}), project), message);
    }
    // Checked once after the loop, since a single service ran all the cases and any one of them
    // reaching the factory would show in the total.
    EXPECT_EQ(m_factory->created, 0) << "the design application was asked";
    EXPECT_TRUE(m_journal.empty());
    EXPECT_TRUE(m_reports.empty());
}

// A moment at which to stop and the state expected afterwards. The rendered list includes an
// artboard that was already under way when the stop came.
struct StopCase : brivan::test::NamedCase {
    std::string when; // a progress message, "start", "rendering b" or "upload 1"
    std::string outcome;
    std::vector<std::string> rendered;
    std::size_t uploads;
};

class StopTest : public DocumentServiceTest, public ::testing::WithParamInterface<StopCase> {};

// A stop takes effect only before the work, before an artboard and before an upload; whatever was
// under way is finished first, and no archive stays.
TEST_P(StopTest, StopsAtTheNextCheckpointAndLeavesNoArchive) {
    const StopCase &c = GetParam();
    // Requested before the export is even called, so the service has to notice it before it makes
    // a connector.
    if (c.when == "start") {
        m_stop.request_stop();
    }
    onReport = [&](const ProgressStatus &status) {
        if (status.Message.toStdString() == c.when) {
            m_stop.request_stop();
        }
    };
    m_connector->rendering = [&](const QString &artboard) {
        if ("rendering " + artboard.toStdString() == c.when) {
            m_stop.request_stop();
        }
    };
    // The fake's own answer is copied into inner before the assignment replaces it, so an upload
    // still succeeds after requesting the stop. The upload being answered is already in the list,
    // so the first one compares as "upload 1".
    m_api->answer = [&, inner = m_api->answer](const test::FakeApiConnector::Upload &upload) {
        if ("upload " + std::to_string(m_api->Uploads().size()) == c.when) {
            m_stop.request_stop();
        }
        return inner(upload);
    };
    EXPECT_EQ(Outcome(Refs({"a", "b", "c"})), c.outcome);

    std::vector<std::string> rendered;
    for (const std::string &line : m_journal) {
        if (line.rfind("generate ", 0) == 0) {
            // Skips the nine characters of "generate " and leaves the artboard's id.
            rendered.push_back(line.substr(9));
        }
    }
    EXPECT_EQ(rendered, c.rendered);
    EXPECT_EQ(Count("bundle "), rendered.size()) << "a rendering under way was not bundled";
    EXPECT_EQ(m_api->Uploads().size(), c.uploads);
    EXPECT_EQ(Count("remove "), Count("bundle ")) << "an archive stays";
    // One connector serves the whole export however many artboards it has, and a stop before the
    // start makes none.
    EXPECT_EQ(m_factory->created, c.when == "start" ? 0 : 1);
}

// The check comes before the report of a step, so a stop during "Preparing 1 of 3" still renders
// a, and a stop during "Uploading 2 of 3" still sends that upload, which gives 2. A stop while b
// renders lets b be bundled and skips c. After the last upload no check remains, so a stop during
// it ends as "done".
INSTANTIATE_TEST_SUITE_P(
    Checkpoints, StopTest,
    ::testing::Values(
        StopCase{{"before the start"}, "start", "cancelled", {}, 0},
        StopCase{{"while the document is asked for"}, "Requesting Adobe XD", "cancelled", {}, 0},
        StopCase{{"once the first artboard is begun"}, "Preparing 1 of 3", "cancelled", {"a"}, 0},
        StopCase{{"while the second renders"}, "rendering b", "cancelled", {"a", "b"}, 0},
        StopCase{{"once the last artboard is begun"}, "Preparing 3 of 3", "cancelled", {"a", "b", "c"}, 0},
        StopCase{{"during the first upload"}, "upload 1", "cancelled", {"a", "b", "c"}, 1},
        StopCase{{"once the second upload is begun"}, "Uploading 2 of 3", "cancelled", {"a", "b", "c"}, 2},
        StopCase{{"during the last upload"}, "upload 3", "done", {"a", "b", "c"}, 3}),
    brivan::test::CaseName);

// One way to fail and what it leaves. The arrange step may be empty. It receives the fixture as an
// argument because the table is built before the loop replaces m_api, and so it reaches the fake
// of its own case.
struct FailureCase : brivan::test::NamedCase {
    std::function<void(DocumentServiceTest &)> arrange;
    std::vector<ArtboardRef> artboards;
    std::string outcome;
    std::size_t uploads;
};

TEST_F(DocumentServiceTest, AFailureEndsTheExportUnchangedAndLeavesNoArchive) {
    const FailureCase cases[] = {
        {{"an artboard the document lacks"},
         {},
         Refs({"a", "x", "b"}),
         "The document has no artboard \"x\".",
         0},
        {{"the design application closed while rendering"},
         [](DocumentServiceTest &t) {
             t.m_connector->rendering = [](const QString &artboard) {
                 // Fails on the second artboard, when the archive of a already exists, so there is
                 // something to clean up.
                 if (artboard == "b") {
                     throw ApplicationClosedException();
                 }
             };
         },
         Refs({"a", "b", "c"}),
         ApplicationClosedException().what(),
         0},
        {{"a bundle that cannot be written"},
         [](DocumentServiceTest &t) {
             t.m_bundles->writing = [](const QString &artboard) {
                 // By now a and b have been bundled. Their two archives must go, although the
                 // uploads that would have removed them never begin.
                 if (artboard == "c") {
                     throw std::runtime_error("No space left on device");
                 }
             };
         },
         Refs({"a", "b", "c"}),
         "No space left on device",
         0},
        {{"the second upload refused"},
         [](DocumentServiceTest &t) {
             t.m_api->answer = [inner = t.m_api->answer, &t](const test::FakeApiConnector::Upload &upload) {
                 // The count includes the upload being answered, so 2 means the second. The upload
                 // of c is then not attempted, yet its archive has to be removed along with that
                 // of b.
                 if (t.m_api->Uploads().size() == 2) {
                     throw std::runtime_error("Something went wrong on our side");
                 }
                 return inner(upload);
             };
         },
         Refs({"a", "b", "c"}),
         "Something went wrong on our side",
         2},
    };
    for (const FailureCase &c : cases) {
        // The cases share one fixture, so the journal and both hooks are cleared by hand; a hook
        // left over would fail the next case too. The reports are left to pile up because nothing
        // here reads them.
        m_journal.clear();
        m_connector->rendering = nullptr;
        m_bundles->writing = nullptr;
        m_api = std::make_shared<test::FakeApiConnector>();
        // The service was given the previous API fake, so it has to be rebuilt to use the new one,
        // whose upload list is empty and whose answer is the default again.
        m_service = DocumentService(m_factory, m_bundles, m_api);
        if (c.arrange) {
            c.arrange(*this);
        }
        EXPECT_EQ(Outcome(c.artboards), c.outcome) << c.name;
        EXPECT_EQ(m_api->Uploads().size(), c.uploads) << c.name;
        EXPECT_EQ(Count("remove "), Count("bundle ")) << c.name << ": an archive stays";
    }
}

TEST_F(DocumentServiceTest, TheCurrentDocumentIsTheActiveOneElseTheFirstOpen) {
    // A null and an empty active name both mean that no document is active, and the first open one
    // is taken. With no open document there is no current one, which is nullopt and not an empty
    // string.
    struct Case {
        QString active;
        QStringList documents;
        std::optional<QString> current;
    };
    const Case cases[] = {
        {"b", {"a", "b"}, "b"},
        {QString(), {"a", "b"}, "a"},
        {"", {"a"}, "a"},
        {QString(), {}, std::nullopt},
    };
    for (const Case &c : cases) {
        // The response takes the documents first and the active one second, the reverse of the
        // order in Case.
        m_connector->listed = {c.documents, c.active};
        EXPECT_EQ(WaitFor(m_service.GetCurrentDocument()), c.current) << c.documents.join(",").toStdString();
        EXPECT_EQ(WaitFor(m_service.GetDocuments()), c.documents);
    }
}

TEST_F(DocumentServiceTest, ArtboardsAreListedInDocumentOrderSelectedOnlyWhenTheDocumentSaysSo) {
    // Artboard c has no "selected" key and must come out as not selected, the same as b, which
    // says false.
    EXPECT_EQ(WaitFor(m_service.GetArtboards("doc-1")),
              (std::vector<ArtboardRef>{
                  {"a", "Artboard a", true}, {"b", "Artboard b", false}, {"c", "Artboard c", false}}));
    // Listing asks for the document alone; the interactions are requested only by an export.
    EXPECT_EQ(m_journal, Journal{"document doc-1"});
}

} // namespace
} // namespace brivan::xd
