/*
 * Checks the JSON protocol in both directions: the exact text of requests, the reading of replies,
 * and the exceptions that error replies turn into. The earlier tests call the writer and reader
 * directly. The later ones go through the transport's generic Send with a fake transport, which
 * must be given its reply or failure before the request is sent. Together they fix where letter
 * case matters: member names and error codes ignore it, while rendition types and the prefix that
 * marks an error reply do not.
 */
#include "protocol/ProtocolJson.h"
#include "core/IOException.h"
#include "document/JsonReadException.h"
#include "protocol/XdExceptions.h"
#include "support/FakeTransport.h"

#include "TestWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace brivan::xd {
namespace {

using ProtocolJson::ReadReply;
using ProtocolJson::WriteRequest;

// The background is 64 bits wide so that an opaque colour such as 0xFFFFFFFF reaches the JSON as
// 4294967295 instead of a negative number.
RenditionPtr Png(QString node, double scale, std::int64_t background) {
    auto png = std::make_shared<PngRendition>();
    png->NodeId = std::move(node);
    png->Scale = scale;
    png->Background = Color(background);
    return png;
}

// Sets no minify flag, so the "minify":true expected in the written SVG entries checks the
// default.
RenditionPtr Svg(QString node, bool embedImages) {
    auto svg = std::make_shared<SvgRendition>();
    svg->NodeId = std::move(node);
    svg->EmbedImages = embedImages;
    return svg;
}

RenditionPtr Pdf(QString node) {
    auto pdf = std::make_shared<PdfRendition>();
    pdf->NodeId = std::move(node);
    return pdf;
}

GenerateRequest Generate(QString document, std::vector<RenditionPtr> renditions) {
    GenerateRequest request(std::move(document));
    request.Renditions = std::move(renditions);
    return request;
}

// Uses a single PDF, the rendition with the fewest members, to keep the expected text down to the
// extra v2 member.
v2::GenerateRequest GenerateV2(QString document, std::optional<bool> force) {
    v2::GenerateRequest request(std::move(document));
    request.Renditions = {Pdf("n")};
    request.ForceRenditionRootVisible = force;
    return request;
}

HandshakeRequest Handshake(std::int32_t version) {
    HandshakeRequest request;
    request.ApiVersion = version;
    return request;
}

// Whole strings are compared, so member order, spacing and number form are all fixed: a scale of 2
// must be written as 2.0, and a quote inside an id must be escaped.
TEST(ProtocolJsonTest, EveryRequestHasItsExactJson) {
    struct Case {
        const char *name;
        std::string written;
        const char *json;
    };
    // The requests are written while this table is built, so an exception from any of them ends
    // the test before the first comparison. Null ids and an unset force flag must appear as null
    // and not be left out, and an empty rendition list stays as [].
    const Case cases[] = {
        {"handshake v1", WriteRequest(Handshake(1)), R"({"clientId":"io.brivan.plugin","apiVersion":1})"},
        {"handshake v2", WriteRequest(Handshake(2)), R"({"clientId":"io.brivan.plugin","apiVersion":2})"},
        {"list", WriteRequest(ListDocumentsRequest()), R"({"request":"list.open_documents"})"},
        {"document", WriteRequest(GetDocumentRequest("doc-1")),
         R"({"request":"get.document","document":"doc-1"})"},
        {"null document", WriteRequest(GetDocumentRequest(QString())),
         R"({"request":"get.document","document":null})"},
        {"interactions", WriteRequest(GetInteractionsRequest("d\"2")),
         R"({"request":"get.interactions","document":"d\"2"})"},
        {"generate",
         WriteRequest(Generate("d", {Png("a", 2, 16777215), Svg("b", true), Svg("c", false), Pdf("e")})),
         R"({"request":"get.renditions","document":"d","renditions":[)"
         R"({"node":"a","type":"png","scale":2.0,"background":16777215},)"
         R"({"node":"b","type":"svg","minify":true,"embedImages":true},)"
         R"({"node":"c","type":"svg","minify":true,"embedImages":false},)"
         R"({"node":"e","type":"pdf"}]})"},
        {"generate without renditions", WriteRequest(Generate("d", {})),
         R"({"request":"get.renditions","document":"d","renditions":[]})"},
        {"null node", WriteRequest(Generate("d", {Pdf(QString())})),
         R"({"request":"get.renditions","document":"d","renditions":[{"node":null,"type":"pdf"}]})"},
        {"generate v2", WriteRequest(GenerateV2("d", true)),
         R"({"request":"get.renditions","document":"d","renditions":[{"node":"n","type":"pdf"}],)"
         R"("forceRenditionRootVisible":true})"},
        {"generate v2 unset", WriteRequest(GenerateV2("d", std::nullopt)),
         R"({"request":"get.renditions","document":"d","renditions":[{"node":"n","type":"pdf"}],)"
         R"("forceRenditionRootVisible":null})"},
        {"opaque png background", WriteRequest(Generate("d", {Png("a", 0.5, 0xFFFFFFFFLL)})),
         R"({"request":"get.renditions","document":"d","renditions":[)"
         R"({"node":"a","type":"png","scale":0.5,"background":4294967295}]})"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.written, c.json) << c.name;
    }
}

TEST(ProtocolJsonTest, RenditionTypeTexts) {
    const std::pair<RenditionType, const char *> cases[] = {
        {RenditionType::Png, "png"}, {RenditionType::Svg, "svg"}, {RenditionType::Pdf, "pdf"}};
    for (const auto &[type, text] : cases) {
        EXPECT_EQ(RenditionTypeToText(type), text) << text;
        EXPECT_EQ(RenditionTypeFromText(text), type) << text;
    }
    // Type texts must match exactly. Neither case nor a trailing blank is forgiven, unlike the
    // case of error codes.
    for (const char *text : {"PNG", "Svg", "jpg", "", "png "}) {
        EXPECT_THROW(RenditionTypeFromText(text), JsonReadException) << text;
    }
    // A bad value on the writing side is the caller's mistake and gives invalid_argument;
    // JsonReadException is kept for text that was read.
    EXPECT_THROW(RenditionTypeToText(static_cast<RenditionType>(3)), std::invalid_argument);
    auto png = std::make_shared<PngRendition>();
    // The object is still a PngRendition, so this shows that the writer looks at the Type field
    // and refuses an unknown value instead of going by the class alone.
    png->Type = static_cast<RenditionType>(-1);
    EXPECT_THROW(WriteRequest(Generate("d", {png})), std::invalid_argument);
    EXPECT_THROW(WriteRequest(Generate("d", {nullptr})), std::invalid_argument);
}

TEST(ProtocolJsonTest, ReadsEveryReply) {
    const auto handshake = ReadReply<HandshakeResponse>(R"({"success": true})");
    EXPECT_TRUE(handshake.Success);
    // A missing member is no error here: success stays false, so an empty object reads as a
    // refused handshake.
    EXPECT_FALSE(ReadReply<HandshakeResponse>(R"({})").Success);
    // Member names are matched without regard to case; the "Document" reply further down depends
    // on the same rule.
    EXPECT_TRUE(ReadReply<HandshakeResponse>(R"({"SUCCESS": true})").Success);

    const auto list = ReadReply<ListDocumentsResponse>(R"({"documents": ["a", "b"], "activeDocument": "b"})");
    EXPECT_EQ(list.Documents, (QStringList{"a", "b"}));
    EXPECT_EQ(list.ActiveDocument, "b");
    const auto none = ReadReply<ListDocumentsResponse>(R"({"documents": [], "activeDocument": null})");
    EXPECT_TRUE(none.Documents.isEmpty());
    // JSON null has to become a null QString, which isEmpty alone could not tell from "".
    EXPECT_TRUE(none.ActiveDocument.isNull());

    const auto generate = ReadReply<GenerateResponse>(R"({"renditions": ["/tmp/a.png", "/tmp/b.svg"]})");
    EXPECT_EQ(generate.RawRenditions, (QStringList{"/tmp/a.png", "/tmp/b.svg"}));
    // A path the plug-in could not give keeps its place, so the others still match their requests.
    const auto gap = ReadReply<GenerateResponse>(R"({"renditions": [null, "/tmp/b.svg", null]})");
    // Fatal, because the lines below index the list and a reader that dropped null entries would
    // leave only one element.
    ASSERT_EQ(gap.RawRenditions.size(), 3);
    EXPECT_TRUE(gap.RawRenditions[0].isNull());
    EXPECT_EQ(gap.RawRenditions[1], "/tmp/b.svg");
    EXPECT_TRUE(gap.RawRenditions[2].isNull());

    const auto interactions = ReadReply<GetInteractionsResponse>(R"({"interactions": {
        "homeArtboardId": "a1",
        "triggers": [{"containingArtboardId": "a1", "triggerNodeId": "btn",
                      "interactions": [{"destination": "a2",
                                        "transition": {"type": "dissolve", "duration": 0.3, "easing": "ease-out"}}]}]}})");
    EXPECT_EQ(interactions.Interactions.HomeArtboardId, "a1");
    // The size checks on the nested lists are fatal for the same reason: the first element is used
    // straight after each of them.
    ASSERT_EQ(interactions.Interactions.Triggers.size(), 1u);
    const auto &trigger = interactions.Interactions.Triggers[0];
    EXPECT_EQ(trigger.ContainingArtboardId, "a1");
    EXPECT_EQ(trigger.TriggerNodeId, "btn");
    ASSERT_EQ(trigger.Interactions.size(), 1u);
    EXPECT_EQ(trigger.Interactions[0].Destination, "a2");
    EXPECT_EQ(trigger.Interactions[0].Transition.Type, "dissolve");
    EXPECT_EQ(trigger.Interactions[0].Transition.Duration, 0.3);
    EXPECT_EQ(trigger.Interactions[0].Transition.Easing, "ease-out");

    const auto document = ReadReply<GetDocumentResponse>(
        R"({"Document": {"version": "2", "artboards": [{"id": "a1", "type": "artboard"}]}})");
    EXPECT_EQ(document.Document.Version, "2");
    ASSERT_EQ(document.Document.Artboards.size(), 1u);
    EXPECT_EQ(document.Document.Artboards[0]->Id, "a1");

    EXPECT_EQ(ReadReply<ErrorResponse>(R"({"error": "io.failed"})").Error, "io.failed");
}

// Covers broken syntax, a wrong outer kind and wrong member kinds. There is no conversion between
// kinds: "true" is not a bool and "1" is not a number. Unlike the handshake's flag, the document
// is required, so both leaving it out and giving null fail.
TEST(ProtocolJsonTest, RepliesOfTheWrongShapeFail) {
    // Each read is wrapped in a function so that it runs inside EXPECT_THROW; called while the
    // table is built, the first one would end the test.
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"not JSON", [] { ReadReply<HandshakeResponse>("success"); }},
        {"truncated", [] { ReadReply<ListDocumentsResponse>(R"({"documents": ["a")"); }},
        {"array", [] { ReadReply<GenerateResponse>(R"(["a"])"); }},
        {"null reply", [] { ReadReply<HandshakeResponse>("null"); }},
        {"bool as text", [] { ReadReply<HandshakeResponse>(R"({"success": "true"})"); }},
        {"number in paths", [] { ReadReply<GenerateResponse>(R"({"renditions": [1]})"); }},
        {"paths not an array", [] { ReadReply<GenerateResponse>(R"({"renditions": "a"})"); }},
        {"duration as text",
         [] {
             ReadReply<GetInteractionsResponse>(
                 R"({"interactions": {"triggers": [{"interactions": [{"transition": {"duration": "1"}}]}]}})");
         }},
        {"no document", [] { ReadReply<GetDocumentResponse>(R"({"documents": {}})"); }},
        {"null document", [] { ReadReply<GetDocumentResponse>(R"({"document": null})"); }},
        {"document not JSON", [] { ReadReply<GetDocumentResponse>(R"({"document": {)"); }},
        {"error as number", [] { ReadReply<ErrorResponse>(R"({"error": 5})"); }},
        {"empty", [] { ReadReply<ErrorResponse>(""); }},
    };
    for (const auto &[name, read] : cases) {
        EXPECT_THROW(read(), JsonReadException) << name;
    }
}

TEST(ProtocolJsonTest, ErrorResponseComparesCodesIgnoringCase) {
    // A row sets at most one flag, and all five are checked, so a code that answers to two
    // predicates is caught as well.
    struct Case {
        const char *code;
        bool noHandshake, documentNotFound, ioFailed, badRequest, apiTooNew;
    };
    // The whole code must match. "api.too_new " with its trailing blank sets no flag, although
    // "API.TOO_NEW" does.
    const Case cases[] = {
        {"api.no_handshake", true, false, false, false, false},
        {"INPUT.DOCUMENT_NOT_FOUND", false, true, false, false, false},
        {"Io.Failed", false, false, true, false, false},
        {"api.bad_request", false, false, false, true, false},
        {"API.TOO_NEW", false, false, false, false, true},
        {"api.too_new ", false, false, false, false, false},
        {"", false, false, false, false, false},
    };
    for (const auto &c : cases) {
        const ErrorResponse response{QString::fromUtf8(c.code)};
        EXPECT_EQ(response.IsNoHandshake(), c.noHandshake) << c.code;
        EXPECT_EQ(response.IsDocumentNotFound(), c.documentNotFound) << c.code;
        EXPECT_EQ(response.IsIOFailed(), c.ioFailed) << c.code;
        EXPECT_EQ(response.IsBadRequest(), c.badRequest) << c.code;
        EXPECT_EQ(response.IsApiTooNew(), c.apiTooNew) << c.code;
    }
}

// What the generic send raised for one reply: its type and message, and the request it names.
struct Raised {
    // The name is written by the handler that caught the exception, so it tells which handler
    // matched, not the dynamic type of the object.
    std::string type;
    std::string message;
    QString request;
};

// Runs one full exchange and turns the outcome into plain values that a table can compare. An
// exception with no handler here escapes and fails the calling test.
Raised SendGetDocument(const QString &reply) {
    auto transport = std::make_shared<test::FakeTransport>();
    transport->Reply(reply);
    try {
        brivan::test::WaitFor(transport->Send<GetDocumentResponse>(GetDocumentRequest("doc-1")));
    } catch (const IOException &e) {
        return {"IOException", e.what(), {}};
    } catch (const DocumentNotFoundException &e) {
        return {"DocumentNotFoundException", e.what(), e.Request()};
    } catch (const BadRequestException &e) {
        return {"BadRequestException", e.what(), e.Request()};
    } catch (const IOFailedException &e) {
        return {"IOFailedException", e.what(), {}};
    } catch (const ApiTooNewException &e) {
        // Handlers are tried from top to bottom, so the general XdApplicationException has to stay
        // below the specific ones; placed first, it would take every exception derived from it.
        return {"ApiTooNewException", e.what(), {}};
    } catch (const XdApplicationException &e) {
        return {"XdApplicationException", e.what(), {}};
    } catch (const JsonReadException &e) {
        return {"JsonReadException", e.what(), {}};
    }
    // Reached only when the reply was read as a document without an exception; no case expects
    // this name, so a missed error shows up as a type mismatch.
    return {"nothing", {}, {}};
}

TEST(ProtocolJsonTest, ErrorRepliesRaiseTheirExceptions) {
    // The exact text the writer produces for the request in SendGetDocument. The two must change
    // together, since exceptions that name their request are compared with it.
    const QString request = R"({"request":"get.document","document":"doc-1"})";
    struct Case {
        const char *reply;
        const char *type;
        const char *message; // null: not checked
        bool namesRequest;
    };
    // A known code gives a fixed message whatever its case: "Api.Bad_Request" is reported as
    // "api.bad_request". An unknown code such as "Plugin.Crashed" keeps its spelling. A null code
    // still counts as an error reply and raises the general exception, while a truncated reply or
    // a code that is not text ends as a read error.
    const Case cases[] = {
        {R"({"error":"api.no_handshake"})", "IOException", nullptr, false},
        {R"({"error":"API.NO_HANDSHAKE"})", "IOException", nullptr, false},
        {R"({"error":"input.document_not_found"})", "DocumentNotFoundException", "input.document_not_found",
         true},
        {R"({"error":"io.failed"})", "IOFailedException", nullptr, false},
        {R"({"error":"api.bad_request"})", "BadRequestException", "api.bad_request", true},
        {R"({"error":"Api.Bad_Request"})", "BadRequestException", "api.bad_request", true},
        {R"({"error":"api.too_new"})", "ApiTooNewException", nullptr, false},
        {R"({"error":"API.TOO_NEW"})", "ApiTooNewException", nullptr, false},
        {R"({"error":"plugin.crashed"})", "XdApplicationException", "plugin.crashed", false},
        {R"({"error":"Plugin.Crashed", "detail": 1})", "XdApplicationException", "Plugin.Crashed", false},
        {R"({"error":null})", "XdApplicationException", nullptr, false},
        {R"({"error" : "io.failed"})", "IOFailedException", nullptr, false},
        {R"({"error":)", "JsonReadException", nullptr, false},
        {R"({"error":["io.failed"]})", "JsonReadException", nullptr, false},
    };
    for (const auto &c : cases) {
        const auto raised = SendGetDocument(QString::fromUtf8(c.reply));
        EXPECT_EQ(raised.type, c.type) << c.reply;
        if (c.message) {
            EXPECT_EQ(raised.message, c.message) << c.reply;
        }
        // Only a missing document and a bad request carry the request text. For the others both
        // sides are null strings, so a request that appears where none is expected fails too.
        EXPECT_EQ(raised.request, c.namesRequest ? request : QString()) << c.reply;
    }
}

TEST(ProtocolJsonTest, OnlyTheExactPrefixMakesAnErrorReply) {
    // Not starting with exactly {"error", these replies are read as the expected type.
    const char *cases[] = {
        R"( {"error":"api.too_new","documents":["a"]})",
        R"({ "error":"api.too_new","documents":["a"]})",
        R"({"Error":"api.too_new","documents":["a"]})",
        R"({"documents":["a"],"error":"io.failed"})",
    };
    for (const char *reply : cases) {
        auto transport = std::make_shared<test::FakeTransport>();
        transport->Reply(QString::fromUtf8(reply));
        // Declared outside the macro so that the value outlives it. It starts empty, so a failed
        // send also fails the comparison below instead of passing on old data.
        ListDocumentsResponse list;
        EXPECT_NO_THROW(
            list = brivan::test::WaitFor(transport->Send<ListDocumentsResponse>(ListDocumentsRequest())))
            << reply;
        EXPECT_EQ(list.Documents, QStringList{"a"}) << reply;
    }
}

TEST(ProtocolJsonTest, SendWritesTheRequestAndReadsTheReply) {
    auto transport = std::make_shared<test::FakeTransport>();
    transport->Reply(R"({"documents":["x"],"activeDocument":"x"})");
    const auto list = brivan::test::WaitFor(transport->Send<ListDocumentsResponse>(ListDocumentsRequest()));
    EXPECT_EQ(list.ActiveDocument, "x");
    // Comparing the whole list shows that exactly one request went out, as well as what it said.
    EXPECT_EQ(transport->Sent(), QStringList{R"({"request":"list.open_documents"})"});
}

TEST(ProtocolJsonTest, TransportFailuresPropagateUnchanged) {
    auto transport = std::make_shared<test::FakeTransport>();
    // Set before sending, so Send meets the failure in place of a reply. The caller must be able
    // to catch the transport's own exception type, not a read error or a connector exception
    // wrapped around it.
    transport->Fail(ConnectionLostException());
    EXPECT_THROW(brivan::test::WaitFor(transport->Send<ListDocumentsResponse>(ListDocumentsRequest())),
                 ConnectionLostException);
}

} // namespace
} // namespace brivan::xd
