/*
 * Feeds thousands of damaged JSON texts to the reply and document decoders and fails on an
 * exception that a decoder does not document. A table pairs each decoder with a seed text and a
 * set of allowed failure bits. The seed goes through the mutator, the result goes to the decoder,
 * and what was thrown is turned into one bit and tested against that set. Seeds meant to decode
 * are first tried undamaged, so that later errors can be put down to the mutations.
 */
#include "core/IOException.h"
#include "document/DocumentReader.h"
#include "document/JsonReadException.h"
#include "protocol/ProtocolJson.h"
#include "protocol/XdExceptions.h"
#include "support/DocumentGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace brivan::xd {
namespace {

// Mutates valid text the ways a broken or hostile peer would: truncations, bit flips, inserted and
// dropped bytes, deep nesting, numbers out of every range, values of the wrong kind.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    std::string Mutate(std::string text) {
        const int rounds = static_cast<int>(Pick(3)) + 1;
        // Truncation or erasure can leave nothing, and the next round could not pick a position in
        // an empty text, so the loop stops early and the empty string itself becomes the input.
        for (int i = 0; i < rounds && !text.empty(); ++i) {
            text = MutateOnce(std::move(text));
        }
        return text;
    }

private:
    // Gives an index from 0 to count - 1. The count must be at least 1, because 0 - 1 would wrap
    // round to the largest size_t.
    std::size_t Pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
    }

    std::string MutateOnce(std::string text) {
        const std::size_t at = Pick(text.size());
        switch (Pick(7)) {
        case 0:
            return text.substr(0, at);
        case 1:
            // Flips exactly one bit: 'a' (0x61) with bit 5 flipped becomes 'A' (0x41), while bit 7
            // turns ASCII into a byte that is not valid UTF-8 by itself.
            text[at] = static_cast<char>(text[at] ^ (1 << Pick(8)));
            return text;
        case 2:
            // The literal holds 14 characters before its terminator, so the pick must change with
            // it. The last, 0x80, is a UTF-8 continuation byte that cannot stand alone.
            text.insert(at, 1, "{}[]\",:0-e.\\n\x80"[Pick(14)]);
            return text;
        case 3:
            text.erase(at, 1 + Pick(8));
            return text;
        case 4: {
            // The brackets are balanced, so depth is what gets tested, not broken syntax. The
            // object form opens an object and an array per step, which makes 3000 steps 6000
            // levels.
            const std::size_t depth = 1 + Pick(3000);
            const bool objects = Pick(2) == 0;
            std::string nesting;
            for (std::size_t i = 0; i < depth; ++i) {
                nesting += objects ? R"({"children":[)" : "[";
            }
            for (std::size_t i = 0; i < depth; ++i) {
                nesting += objects ? "]}" : "]";
            }
            return ReplaceValue(std::move(text), nesting);
        }
        case 5: {
            // All are well-formed JSON numbers, many just past a limit: 18446744073709551616 is
            // 2^64, -2147483649 is one below the 32-bit minimum, and 3.4028236e38 is just over the
            // largest float.
            static const char *const Huge[] = {"1e400",
                                               "-1e400",
                                               "18446744073709551616",
                                               "-9223372036854775809",
                                               "99999999999999999999999999999",
                                               "4294967296",
                                               "-2147483649",
                                               "1e-400",
                                               "3.4028236e38",
                                               "0.1e99999"};
            return ReplaceValue(std::move(text), Huge[Pick(std::size(Huge))]);
        }
        default: {
            static const char *const Kinds[] = {
                "null", "true", "\"text\"", "[]", "{}", "1.5", "-1", "0", R"({"type":"shape"})", R"([null])"};
            return ReplaceValue(std::move(text), Kinds[Pick(std::size(Kinds))]);
        }
        }
    }

    // Puts the value after a random member name in place of the one there (up to the next , or }).
    std::string ReplaceValue(std::string text, const std::string &value) {
        // The search starts at a random place and may find no colon after it; the value is then
        // inserted anywhere, which usually breaks the syntax.
        const std::size_t colon = text.find(':', Pick(text.size()));
        if (colon == std::string::npos) {
            return text.insert(Pick(text.size()), value);
        }
        // In {"success":true} the colon is at 10 and the brace at 15, so 15 - 10 - 1 = 4
        // characters are replaced. An array value is cut at its first comma, leaving its tail
        // behind.
        const std::size_t end = text.find_first_of(",}]", colon + 1);
        return text.replace(colon + 1, (end == std::string::npos ? text.size() : end) - colon - 1, value);
    }

    std::mt19937 m_random;
};

// Reads the reply as the generic send does; every outcome but a value or the documented error fails.
template <typename T> void Decode(const std::string &reply) {
    if (ProtocolJson::IsErrorReply(reply)) {
        ProtocolJson::ThrowErrorReply(reply, R"({"request":"get.document","document":"d"})");
    }
    ProtocolJson::ReadReply<T>(reply);
}

// The failures a decoder documents: the reply readers only the read error, the error replies also
// the connector's exceptions and the input/output error of a lost handshake.
enum Documented : unsigned { ReadError = 1, ConnectorError = 2, InputOutputError = 4 };

// Clear seedIsValue for a seed that is itself an error reply: it must throw, so neither the trial
// decode nor the count of values applies to it.
struct Decoder {
    const char *name;
    std::string seed;
    std::function<void(const std::string &)> decode;
    unsigned documented = ReadError;
    bool seedIsValue = true;
};

TEST(MutationTest, DecodersGiveAValueOrTheErrorTheyDocument) {
    // The last table row reuses this reply without its wrapper: substr skips 12 characters, the
    // length of {"document":, and drops the closing brace, hence size - 13.
    const std::string document = test::GenerateDocumentReply(7, 40);
    const Decoder decoders[] = {
        {"handshake", R"({"success":true})", Decode<HandshakeResponse>},
        {"list", R"({"documents":["a","b"],"activeDocument":"b"})", Decode<ListDocumentsResponse>},
        {"generate", R"({"renditions":["/tmp/a.png","/tmp/b.svg"]})", Decode<GenerateResponse>},
        {"interactions",
         R"({"interactions":{"homeArtboardId":"a","triggers":[{"containingArtboardId":"a","triggerNodeId":"b",)"
         R"("interactions":[{"destination":"c","transition":{"type":"dissolve","duration":0.3,"easing":"ease"}}]}]}})",
         Decode<GetInteractionsResponse>},
        {"error", R"({"error":"input.document_not_found"})", Decode<ListDocumentsResponse>,
         ReadError | ConnectorError | InputOutputError, false},
        {"document reply", document, Decode<GetDocumentResponse>},
        {"document", document.substr(12, document.size() - 13),
         [](const std::string &text) { DocumentReader::ReadDocument(text); }},
    };
    constexpr int Inputs = 10000;
    for (const auto &decoder : decoders) {
        if (decoder.seedIsValue) {
            ASSERT_NO_THROW(decoder.decode(decoder.seed)) << decoder.name;
        }
        // A new mutator with a fixed seed for each decoder keeps its inputs repeatable and
        // independent of the other rows in the table.
        Mutator mutator(2027);
        int values = 0;
        for (int i = 0; i < Inputs; ++i) {
            const std::string input = mutator.Mutate(decoder.seed);
            unsigned failure = 0;
            std::string what;
            try {
                decoder.decode(input);
                ++values;
                continue;
            } catch (const JsonReadException &e) {
                failure = ReadError;
                what = e.what();
            } catch (const XdApplicationException &e) {
                failure = ConnectorError;
                what = e.what();
            } catch (const IOException &e) {
                failure = InputOutputError;
                what = e.what();
            } catch (const std::exception &e) {
                what = e.what();
            }
            // An exception caught only as std::exception leaves failure at 0, which matches no
            // set. A ConnectorError from a decoder with just ReadError gives 2 & 1 = 0 and is
            // reported too.
            if ((failure & decoder.documented) == 0) {
                ADD_FAILURE() << decoder.name << ": undocumented failure " << what << " for input "
                              << input.substr(0, 400);
                // One report per decoder is enough; ADD_FAILURE does not end the test, so the next
                // decoder still runs.
                break;
            }
        }
        // Some mutations leave valid text: the run must not be all errors, or the seed was broken.
        EXPECT_TRUE(values > 0 || !decoder.seedIsValue) << decoder.name;
    }
}

} // namespace
} // namespace brivan::xd
