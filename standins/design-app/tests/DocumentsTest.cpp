/*
 * Asks a running simulator for its documents and checks the list, the active document, the trees,
 * the interactions and the error codes for bad requests. A test starts a SimProcess, connects a
 * FrameClient to its port and shakes hands before it sends requests. The expected values mirror
 * the sample documents "phone-app", "untitled" and "web-page", so a change to those samples has to
 * be followed here. Where other content is needed, a temporary folder is passed with --documents.
 */
#include "SimHarness.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brivan::test {
namespace {

// Names no document, so it also serves as a simple probe that a connection still works.
const Json List{{"request", "list.open_documents"}};

// The document is a Json and not a string, so that a test can also send null.
Json Get(const char *request, Json document) {
    return Json{{"request", request}, {"document", std::move(document)}};
}

TEST(SimDocumentsTest, ListsTheSampleDocumentsWithTheFirstActive) {
    SimProcess sim;
    FrameClient client(sim.Port());
    ASSERT_TRUE(client.Handshake());
    // Compares the raw text, which also pins the member order and the lack of spaces.
    EXPECT_EQ(
        client.CallText(List),
        QByteArray(R"({"documents":["phone-app","untitled","web-page"],"activeDocument":"phone-app"})"));
}

// Having no active document is reported as an explicit null, whether it was asked for with "none",
// the chosen id is not open, or there are no documents at all.
TEST(SimDocumentsTest, ActiveDocumentCanBeNoneOrMissing) {
    // Lives until the end of the test, because its folder is deleted on destruction and the last
    // case still needs it.
    QTemporaryDir empty;
    struct Case {
        const char *name;
        QStringList arguments;
        Json expected;
    };
    const Json all = Json::array({"phone-app", "untitled", "web-page"});
    const Case cases[] = {
        {"chosen",
         {QStringLiteral("--active"), QStringLiteral("web-page")},
         Json{{"documents", all}, {"activeDocument", "web-page"}}},
        {"none",
         {QStringLiteral("--active"), QStringLiteral("none")},
         Json{{"documents", all}, {"activeDocument", nullptr}}},
        {"not open",
         {QStringLiteral("--active"), QStringLiteral("closed")},
         Json{{"documents", all}, {"activeDocument", nullptr}}},
        {"no documents",
         {QStringLiteral("--documents"), empty.path()},
         Json{{"documents", Json::array()}, {"activeDocument", nullptr}}},
    };
    for (const auto &c : cases) {
        // The active document is set on the command line, so each case needs a process of its own.
        SimProcess sim(c.arguments);
        FrameClient client(sim.Port());
        ASSERT_TRUE(client.Handshake()) << c.name;
        EXPECT_EQ(client.Call(List), c.expected) << c.name;
    }
}

TEST(SimDocumentsTest, ServesTreesAndInteractionsIntact) {
    SimProcess sim;
    FrameClient client(sim.Port());
    ASSERT_TRUE(client.Handshake());

    const Json phone = client.Call(Get("get.document", "phone-app"));
    // The replies are const, and indexing a const Json needs the member to exist; the ASSERT ends
    // the test before that could go wrong.
    ASSERT_TRUE(phone.contains("document"));
    const Json &tree = phone["document"];
    ASSERT_EQ(tree["artboards"].size(), 2u);
    EXPECT_EQ(tree["artboards"][0]["id"], "home");
    EXPECT_EQ(tree["artboards"][0]["type"], "artboard");
    // The offset of 475 shows that bounds arrive in document coordinates and are not moved to the
    // artboard's own origin.
    EXPECT_EQ(tree["artboards"][1]["bounds"], Json({{"x", 475}, {"y", 0}, {"w", 375}, {"h", 667}}));
    // Non-ASCII text crosses the wire as UTF-8, the length counting bytes.
    EXPECT_EQ(tree["artboards"][0]["children"][1]["text"], "Bienvenue — café ☕ 🎨");
    EXPECT_EQ(tree["pasteboard"][0]["id"], "note");

    const Json interactions = client.Call(Get("get.interactions", "phone-app"));
    ASSERT_TRUE(interactions.contains("interactions"));
    EXPECT_EQ(interactions["interactions"]["homeArtboardId"], "home");
    const Json &triggers = interactions["interactions"]["triggers"];
    // An ASSERT, because the checks below index up to the third trigger.
    ASSERT_EQ(triggers.size(), 3u);
    EXPECT_EQ(triggers[0],
              Json::parse(R"({"containingArtboardId":"home","triggerNodeId":"cta","interactions":[
        {"destination":"details","transition":{"type":"dissolve","duration":0.3,"easing":"ease-out"}}]})"));
    EXPECT_EQ(triggers[2]["interactions"][0]["destination"], "previous-artboard");

    // The empty document still has all its members: empty arrays and a null home artboard, not
    // absent ones.
    EXPECT_EQ(client.Call(Get("get.document", "untitled")),
              Json::parse(R"({"document":{"version":"10.0.12","artboards":[],"pasteboard":[]}})"));
    EXPECT_EQ(client.Call(Get("get.interactions", "untitled")),
              Json::parse(R"({"interactions":{"homeArtboardId":null,"triggers":[]}})"));
}

// The file holds just a "document" member, yet the reply has the same shape as for a document with
// empty interactions. The id "bare" comes from the file name without its extension.
TEST(SimDocumentsTest, DocumentWithoutInteractionsHasNone) {
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(QStringLiteral("bare.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"document":{"version":"1","artboards":[],"pasteboard":[]}})");
    // Closing flushes the text to disk before the simulator starts and reads it.
    file.close();
    SimProcess sim({QStringLiteral("--documents"), folder.path()});
    FrameClient client(sim.Port());
    ASSERT_TRUE(client.Handshake());
    EXPECT_EQ(client.Call(Get("get.interactions", "bare")),
              Json::parse(R"({"interactions":{"homeArtboardId":null,"triggers":[]}})"));
}

// Two codes are told apart: a well-formed request for an id that is not open gets
// "input.document_not_found", while a malformed one gets "api.bad_request". A rendition of an
// unknown node counts as a bad request, not as a missing document.
TEST(SimDocumentsTest, BadRequestsAndUnknownDocumentsGetTheirErrors) {
    struct Case {
        const char *name;
        QByteArray body;
        const char *error;
    };
    const auto text = [](const Json &message) { return QByteArray::fromStdString(message.dump()); };
    // A valid entry from which the broken ones below are made by changing one member, so the error
    // can be put down to that member. The background 4294967295 is 0xFFFFFFFF, the largest value
    // accepted.
    const Json png{{"node", "home"}, {"type", "png"}, {"scale", 1}, {"background", 4294967295u}};
    // Wraps the entry in an otherwise valid request for an open document.
    const auto renditions = [&](Json entry) {
        return text(Json{{"request", "get.renditions"},
                         {"document", "phone-app"},
                         {"renditions", Json::array({std::move(entry)})}});
    };
    Json noBackground = png;
    noBackground.erase("background");
    Json capitalType = png;
    capitalType["type"] = "PNG";
    // Zero is a number and passes the type check; it fails the later test for a positive scale.
    Json zeroScale = png;
    zeroScale["scale"] = 0;
    // A fill colour inside a document may be an object with "value", but the background of a
    // rendition must be a plain integer.
    Json colourObject = png;
    colourObject["background"] = Json{{"value", 1}};
    Json unknownNode = png;
    unknownNode["node"] = "nowhere";
    // Ids, request names and rendition types are compared case-sensitively, which the entries in
    // another case pin down. The unknown document is asked for an empty list of renditions, so no
    // entry can be the cause of the error.
    const Case cases[] = {
        {"unknown document", text(Get("get.document", "closed")), "input.document_not_found"},
        {"document id in another case", text(Get("get.document", "Phone-App")), "input.document_not_found"},
        {"interactions of an unknown document", text(Get("get.interactions", "closed")),
         "input.document_not_found"},
        {"renditions of an unknown document",
         text(Json{{"request", "get.renditions"}, {"document", "closed"}, {"renditions", Json::array()}}),
         "input.document_not_found"},
        {"not JSON", "{\"request\":", "api.bad_request"},
        {"an array", "[]", "api.bad_request"},
        {"empty body", "", "api.bad_request"},
        {"neither request nor handshake", text(Json{{"document", "phone-app"}}), "api.bad_request"},
        {"request not a text", text(Json{{"request", 7}}), "api.bad_request"},
        {"unknown request", text(Json{{"request", "get.everything"}}), "api.bad_request"},
        {"request name in capitals", text(Json{{"request", "LIST.OPEN_DOCUMENTS"}}), "api.bad_request"},
        {"document missing", text(Json{{"request", "get.document"}}), "api.bad_request"},
        {"document member in Pascal case", text(Json{{"request", "get.document"}, {"Document", "phone-app"}}),
         "api.bad_request"},
        {"document null", text(Get("get.document", nullptr)), "api.bad_request"},
        {"renditions not an array",
         text(Json{{"request", "get.renditions"}, {"document", "phone-app"}, {"renditions", png}}),
         "api.bad_request"},
        {"rendition of an unknown node", renditions(unknownNode), "api.bad_request"},
        {"PNG without background", renditions(noBackground), "api.bad_request"},
        {"background as an object", renditions(colourObject), "api.bad_request"},
        {"type in capitals", renditions(capitalType), "api.bad_request"},
        {"type as a number", renditions(Json{{"node", "home"}, {"type", 0}, {"scale", 1}, {"background", 0}}),
         "api.bad_request"},
        {"scale zero", renditions(zeroScale), "api.bad_request"},
        {"SVG without its flags", renditions(Json{{"node", "home"}, {"type", "svg"}}), "api.bad_request"},
        {"force flag not a boolean",
         text(Json{{"request", "get.renditions"},
                   {"document", "phone-app"},
                   {"renditions", Json::array()},
                   {"forceRenditionRootVisible", "yes"}}),
         "api.bad_request"},
    };
    // One process and one connection serve the whole table, so a case also runs after all the
    // errors before it.
    SimProcess sim;
    FrameClient client(sim.Port());
    ASSERT_TRUE(client.Handshake());
    for (const auto &c : cases) {
        // Sends the bytes as they are, since an empty body or broken JSON could not be expressed
        // as a Json value.
        client.SendBody(c.body);
        EXPECT_EQ(client.Read(), Json({{"error", c.error}})) << c.name;
    }
    // Would fail if an error had undone the handshake or put the frames out of step.
    EXPECT_TRUE(client.Call(List).contains("documents")) << "errors leave the connection usable";
}

} // namespace
} // namespace brivan::test
