/*
 * Turns requests into JSON text and reply text into response structures. Writing uses ordered
 * JSON, so members appear in the order they are listed here. Most replies are parsed with nlohmann
 * and walked member by member through ReadMembers, while the document reply goes through simdjson
 * and DomReader. In the walked replies a member that no branch matches is ignored, and one that is
 * absent leaves the structure's default. A refusal is recognised by IsErrorReply from its first
 * characters, and ThrowErrorReply parses it and raises the exception for its code.
 */
#include "protocol/ProtocolJson.h"

#include "core/IOException.h"
#include "document/DomReader.h"
#include "document/JsonRead.h"
#include "protocol/XdExceptions.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace brivan::xd::ProtocolJson {

namespace {

using Json = nlohmann::ordered_json;
using JsonRead::Fail;
using JsonRead::ForEachMember;
using JsonRead::KeyIs;

// ---- writing

Json Text(const QString &text) {
    // Null and empty stay distinct: a null QString becomes JSON null, an empty one becomes "".
    return text.isNull() ? Json(nullptr) : Json(text.toStdString());
}

// Keeps three states apart: true, false, and null for a value that was never set.
Json Optional(const std::optional<bool> &value) {
    return value ? Json(*value) : Json(nullptr);
}

// Writes the node and type shared by all renditions, then the members of the concrete class; a PDF
// has none of its own. A null pointer is refused rather than skipped, because the reply's paths
// are matched to the renditions by position and a skipped entry would shift those after it.
Json WriteRendition(const RenditionPtr &rendition) {
    if (!rendition) {
        throw std::invalid_argument("A rendition of the request is missing");
    }
    Json json{{"node", Text(rendition->NodeId)}, {"type", RenditionTypeToText(rendition->Type)}};
    // The choice follows the object's real class, not its Type field.
    if (const auto *png = dynamic_cast<const PngRendition *>(rendition.get())) {
        json["scale"] = png->Scale;
        json["background"] = png->Background.Argb();
    } else if (const auto *svg = dynamic_cast<const SvgRendition *>(rendition.get())) {
        json["minify"] = svg->Minify;
        json["embedImages"] = svg->EmbedImages;
    }
    return json;
}

// Shared by both GenerateRequest versions. It returns the JSON value instead of text so that the
// v2 overload can still add its own member.
Json WriteGenerate(const GenerateRequest &request) {
    Json renditions = Json::array();
    for (const auto &rendition : request.Renditions) {
        renditions.push_back(WriteRendition(rendition));
    }
    return Json{{"request", Text(request.Request)},
                {"document", Text(request.Document)},
                {"renditions", std::move(renditions)}};
}

// ---- reading

nlohmann::json Parse(std::string_view text) {
    // Exceptions of the JSON library are turned into Fail here, so callers meet the same kind of
    // error for broken JSON as for a wrong shape.
    try {
        nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) {
            Fail("The reply is not a JSON object");
        }
        return json;
    } catch (const nlohmann::json::exception &e) {
        Fail(std::string("The reply is not valid JSON: ") + e.what());
    }
}

// Calls read for the items in array order; an empty array is valid and calls it not at all.
template <typename Read> void ForEach(const nlohmann::json &value, std::string_view name, Read read) {
    if (!value.is_array()) {
        Fail("'" + std::string(name) + "' must be an array");
    }
    for (const auto &item : value) {
        read(item);
    }
}

// Numbers, booleans and null are refused, not converted. Lists that may hold null handle it before
// calling this, as ReadTexts does.
QString ReadText(const nlohmann::json &value, std::string_view name) {
    if (!value.is_string()) {
        Fail("'" + std::string(name) + "' must be text");
    }
    return QString::fromStdString(value.get_ref<const std::string &>());
}

// A null entry stays in its place as a null text: the rendition paths correspond to the request by
// position, so dropping or refusing one would misplace or lose every other path.
QStringList ReadTexts(const nlohmann::json &value, std::string_view name) {
    QStringList texts;
    ForEach(value, name, [&](const nlohmann::json &item) {
        texts.push_back(item.is_null() ? QString() : ReadText(item, name));
    });
    return texts;
}

bool ReadBool(const nlohmann::json &value, std::string_view name) {
    if (!value.is_boolean()) {
        Fail("'" + std::string(name) + "' must be true or false");
    }
    return value.get<bool>();
}

// Whole numbers are accepted too, so a duration written as 1 reads as 1.0.
double ReadDouble(const nlohmann::json &value, std::string_view name) {
    if (!value.is_number()) {
        Fail("'" + std::string(name) + "' must be a number");
    }
    return value.get<double>();
}

// Members may come in any order; one that is absent leaves its default, such as a duration of 0.
Transition ReadTransition(const nlohmann::json &record) {
    Transition transition;
    ForEachMember(record, "transition", [&](std::string_view key, const nlohmann::json &value) {
        if (KeyIs(key, "type")) {
            transition.Type = ReadText(value, key);
        } else if (KeyIs(key, "duration")) {
            transition.Duration = ReadDouble(value, key);
        } else if (KeyIs(key, "easing")) {
            transition.Easing = ReadText(value, key);
        }
    });
    return transition;
}

Interaction ReadInteraction(const nlohmann::json &record) {
    Interaction interaction;
    ForEachMember(record, "An interaction", [&](std::string_view key, const nlohmann::json &value) {
        if (KeyIs(key, "destination")) {
            interaction.Destination = ReadText(value, key);
        } else if (KeyIs(key, "transition")) {
            interaction.Transition = ReadTransition(value);
        }
    });
    return interaction;
}

Trigger ReadTrigger(const nlohmann::json &record) {
    Trigger trigger;
    ForEachMember(record, "A trigger", [&](std::string_view key, const nlohmann::json &value) {
        if (KeyIs(key, "containingartboardid")) {
            trigger.ContainingArtboardId = ReadText(value, key);
        } else if (KeyIs(key, "triggernodeid")) {
            trigger.TriggerNodeId = ReadText(value, key);
        } else if (KeyIs(key, "interactions")) {
            // The inner loop appends, so interactions keep the order of the reply's array.
            ForEach(value, key, [&](const nlohmann::json &item) {
                trigger.Interactions.push_back(ReadInteraction(item));
            });
        }
    });
    return trigger;
}

// Top of the nested readers: each trigger goes to ReadTrigger, its interactions to ReadInteraction
// and their transitions to ReadTransition. A wrong type at any of these levels fails the whole
// reply instead of dropping one trigger.
Interactions ReadInteractions(const nlohmann::json &record) {
    Interactions interactions;
    ForEachMember(record, "interactions", [&](std::string_view key, const nlohmann::json &value) {
        if (KeyIs(key, "homeartboardid")) {
            interactions.HomeArtboardId = ReadText(value, key);
        } else if (KeyIs(key, "triggers")) {
            ForEach(value, key,
                    [&](const nlohmann::json &item) { interactions.Triggers.push_back(ReadTrigger(item)); });
        }
    });
    return interactions;
}

// Reads a reply object member by member.
template <typename Read> void ReadMembers(std::string_view json, Read read) {
    // The parsed tree is a temporary that lives only until ForEachMember returns, so read must
    // copy what it keeps and hold no reference to a value.
    ForEachMember(Parse(json), "The reply", read);
}

} // namespace

std::string WriteRequest(const HandshakeRequest &request) {
    return Json{{"clientId", Text(request.ClientId)}, {"apiVersion", request.ApiVersion}}.dump();
}

std::string WriteRequest(const ListDocumentsRequest &request) {
    // A single pair in double braces still makes an object: {"request":"list.open_documents"}.
    return Json{{"request", Text(request.Request)}}.dump();
}

std::string WriteRequest(const GetDocumentRequest &request) {
    return Json{{"request", Text(request.Request)}, {"document", Text(request.Document)}}.dump();
}

std::string WriteRequest(const GetInteractionsRequest &request) {
    return Json{{"request", Text(request.Request)}, {"document", Text(request.Document)}}.dump();
}

std::string WriteRequest(const GenerateRequest &request) {
    return WriteGenerate(request).dump();
}

// The added member comes last and is written as null when unset. The request converts to its base
// for WriteGenerate, which cannot see this member.
std::string WriteRequest(const v2::GenerateRequest &request) {
    Json json = WriteGenerate(request);
    json["forceRenditionRootVisible"] = Optional(request.ForceRenditionRootVisible);
    return json.dump();
}

// A reply without "success" leaves Success false, so silence counts as a failed handshake.
template <> HandshakeResponse ReadReply<HandshakeResponse>(ReplyText json) {
    HandshakeResponse response;
    ReadMembers(json, [&](std::string_view key, const nlohmann::json &value) {
        if (KeyIs(key, "success")) {
            response.Success = ReadBool(value, key);
        }
    });
    return response;
}

// Without these members the list stays empty and ActiveDocument stays null.
template <> ListDocumentsResponse ReadReply<ListDocumentsResponse>(ReplyText json) {
    ListDocumentsResponse response;
    ReadMembers(json, [&](std::string_view key, const nlohmann::json &value) {
        if (KeyIs(key, "documents")) {
            response.Documents = ReadTexts(value, key);
        } else if (KeyIs(key, "activedocument")) {
            response.ActiveDocument = ReadText(value, key);
        }
    });
    return response;
}

// Stops the build if simdjson needs more readable room past the end than ReplyPadding promises.
static_assert(ReplyPadding >= simdjson::SIMDJSON_PADDING);

template <> GetDocumentResponse ReadReply<GetDocumentResponse>(ReplyText json) {
    // The parser owns the memory the parsed elements point into, so it must outlive the
    // ReadDocument call below; declaring it first in this scope ensures that.
    simdjson::dom::parser parser;
    const auto document = DomReader::Member(DomReader::Parse(parser, json, json.Capacity()), "document");
    // Nothing downstream can work without the tree, so a reply without one is refused here.
    if (!document || document->is_null()) {
        Fail("The reply carries no document");
    }
    return GetDocumentResponse{DomReader::ReadDocument(*document)};
}

// A reply without "interactions" gives an empty flow, not an error.
template <> GetInteractionsResponse ReadReply<GetInteractionsResponse>(ReplyText json) {
    GetInteractionsResponse response;
    ReadMembers(json, [&](std::string_view key, const nlohmann::json &value) {
        if (KeyIs(key, "interactions")) {
            response.Interactions = ReadInteractions(value);
        }
    });
    return response;
}

// A reply without "renditions" gives an empty list; ProcessGenerationResult then rejects it for a
// plan that has entries.
template <> GenerateResponse ReadReply<GenerateResponse>(ReplyText json) {
    GenerateResponse response;
    ReadMembers(json, [&](std::string_view key, const nlohmann::json &value) {
        if (KeyIs(key, "renditions")) {
            response.RawRenditions = ReadTexts(value, key);
        }
    });
    return response;
}

template <> ErrorResponse ReadReply<ErrorResponse>(ReplyText json) {
    ErrorResponse response;
    ReadMembers(json, [&](std::string_view key, const nlohmann::json &value) {
        if (KeyIs(key, "error")) {
            response.Error = ReadText(value, key);
        }
    });
    return response;
}

// The closing quote is part of the prefix, so a reply starting with {"errors" does not match.
// Nothing is parsed, which keeps the test cheap for large document replies.
bool IsErrorReply(std::string_view reply) {
    return reply.starts_with(R"({"error")");
}

// The codes differ from one another, so the order of the tests does not affect the result. A reply
// that cannot be parsed raises the reader's exception from the first line instead.
void ThrowErrorReply(std::string_view reply, const QString &request) {
    const auto response = ReadReply<ErrorResponse>(reply);
    // A missing handshake is raised as IOException, not as one of the types in XdExceptions.h, so
    // handlers for those need not catch it.
    if (response.IsNoHandshake()) {
        throw IOException();
    }
    if (response.IsDocumentNotFound()) {
        throw DocumentNotFoundException(request);
    }
    if (response.IsIOFailed()) {
        throw IOFailedException();
    }
    if (response.IsBadRequest()) {
        throw BadRequestException(request);
    }
    if (response.IsApiTooNew()) {
        throw ApiTooNewException();
    }
    // Error is null when the reply held no such member, and the default text then serves as the
    // message. A code not tested above becomes the message itself.
    if (response.Error.isNull()) {
        throw XdApplicationException();
    }
    throw XdApplicationException(response.Error);
}

} // namespace brivan::xd::ProtocolJson
