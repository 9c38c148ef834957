/*
 * Pins down the JSON bodies and the length-prefixed framing of app-service messages, without any
 * socket. Encoders are compared with literal bytes, and their output is read back both by the
 * project's decoder and by an independent JSON library, so that a mistake shared by encoder and
 * decoder still shows. The last tests feed the decoders hand-written input, including texts they
 * must reject.
 */
#include "appservice/AppServiceMessage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace brivan::platform {
namespace {

TEST(AppServiceMessageTest, FramesHaveTheDocumentedShape) {
    // The values are given as b, a and expected as a, b: the output is ordered by key, not by
    // insertion. The quote inside the value has to come out escaped.
    EXPECT_EQ(EncodeRequest(7, {{"b", "2"}, {"a", "x\"y"}}).toStdString(),
              R"({"id":7,"values":{"a":"x\"y","b":"2"}})");
    EXPECT_EQ(EncodeResponse(8, AppServiceResponseStatus::Success, {}).toStdString(),
              R"({"id":8,"status":"success","values":{}})");
    EXPECT_EQ(EncodeResponse(9, AppServiceResponseStatus::Failure, {}).toStdString(),
              R"({"id":9,"status":"failure","values":{}})");
    // Four bytes of length, most significant first, then the body: 00000002 for two bytes, then 7b
    // 7d for the braces.
    EXPECT_EQ(EncodeFrame("{}").toHex().toStdString(), "000000027b7d");
}

// Whatever text a value holds must arrive as it was, and must be JSON an independent reader
// accepts with the same content.
TEST(AppServiceMessageTest, EveryTextSurvivesTheRoundTrip) {
    const std::vector<std::pair<const char *, QString>> cases{
        {"empty", ""},
        {"quotes and backslashes", R"(C:\out\"a".png \\ \")"},
        {"control characters", QString("a\nb\rc\td") + QChar(0x01) + QChar(0x1f) + QChar(0x7f)},
        {"nul", QString(QChar(0)) + "x"},
        {"non-ASCII", QString::fromUtf8("é ü 日本 \xF0\x9F\x98\x80")},
        {"embedded JSON", R"({"documents":["a","b"],"activeDocument":null})"},
        {"text that looks like an escape", R"(\u0041 \n)"},
    };
    for (const auto &[name, text] : cases) {
        // The text is used both as a value and within a key, so the escaping of keys is tested as
        // well. The prefix keeps that key different from "message".
        const ValueSet values{{"message", text}, {QString("key ") + text, "v"}};
        const QByteArray body = EncodeResponse(3, AppServiceResponseStatus::Success, values);
        const AppServiceFrame frame = DecodeFrame(body);
        EXPECT_EQ(frame.Id, 3u) << name;
        EXPECT_EQ(frame.Status, AppServiceResponseStatus::Success) << name;
        EXPECT_TRUE(frame.Values == values) << name;

        // Parsing throws on malformed JSON, which fails the test even if DecodeFrame had accepted
        // the body.
        const nlohmann::json independent = nlohmann::json::parse(body.toStdString());
        EXPECT_EQ(independent["values"]["message"].get<std::string>(), text.toStdString()) << name;
    }
}

TEST(AppServiceMessageTest, StatusesAreReadByNameAndUnknownOnesKeptApart) {
    const std::vector<std::pair<const char *, AppServiceResponseStatus>> cases{
        {"success", AppServiceResponseStatus::Success},
        {"failure", AppServiceResponseStatus::Failure},
        {"message-size-too-large", AppServiceResponseStatus::MessageSizeTooLarge},
        {"Success", AppServiceResponseStatus::Unknown},
        {"remote-system-unavailable", AppServiceResponseStatus::Unknown},
    };
    for (const auto &[status, expected] : cases) {
        // The status is spliced in as raw text, which allows names that EncodeResponse has no
        // value for. Names are case-sensitive, so "Success" is read as Unknown, and the frame is
        // still decoded.
        const QByteArray body = QByteArray(R"({"id":1,"status":")") + status + R"(","values":{}})";
        EXPECT_EQ(DecodeFrame(body).Status, expected) << status;
    }
}

TEST(AppServiceMessageTest, ATextListIsAFlatJsonArrayOfTexts) {
    struct Case {
        const char *name;
        QString value;
        std::optional<QStringList> expected;
    };
    // An empty array gives an empty list, whereas a text that is no list gives nothing; the two
    // must not be confused. One element of another type rejects the whole list, and the 100000
    // open brackets check that deep nesting is refused without exhausting the stack.
    const std::vector<Case> cases{
        {"two paths", R"(["C:\\out\\a \"1\".png","/out/é.png"])",
         QStringList{R"(C:\out\a "1".png)", QString::fromUtf8("/out/é.png")}},
        {"empty", "[]", QStringList{}},
        {"blanks around", " [ \"a\" ] ", QStringList{"a"}},
        {"not an array", R"("a")", std::nullopt},
        {"object", R"({"a":"b"})", std::nullopt},
        {"number inside", R"(["a",1])", std::nullopt},
        {"null inside", R"([null])", std::nullopt},
        {"array inside", R"(["a",["b"]])", std::nullopt},
        {"deep nesting", QString(100000, '['), std::nullopt},
        {"unfinished", R"(["a")", std::nullopt},
        {"empty text", "", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DecodeTextList(c.value), c.expected) << c.name;
    }
}

} // namespace
} // namespace brivan::platform
