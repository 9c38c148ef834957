#pragma once

#include "protocol/Requests.h"
#include "protocol/Responses.h"

#include <QString>

#include <string>
#include <string_view>

// The JSON form of the plug-in protocol: camel-case member names, members without a value written
// as null, nothing omitted. Replies are read with member names matched ignoring case; a reply that
// is not JSON of the expected shape is a JsonReadException.
namespace brivan::xd::ProtocolJson {

std::string WriteRequest(const HandshakeRequest &request);
std::string WriteRequest(const ListDocumentsRequest &request);
std::string WriteRequest(const GetDocumentRequest &request);
std::string WriteRequest(const GetInteractionsRequest &request);
std::string WriteRequest(const GenerateRequest &request);
std::string WriteRequest(const v2::GenerateRequest &request);

template <typename T> T ReadReply(std::string_view json);
template <> HandshakeResponse ReadReply<HandshakeResponse>(std::string_view json);
template <> ListDocumentsResponse ReadReply<ListDocumentsResponse>(std::string_view json);
// Read with simdjson: the document reply runs to tens of megabytes.
template <> GetDocumentResponse ReadReply<GetDocumentResponse>(std::string_view json);
template <> GetInteractionsResponse ReadReply<GetInteractionsResponse>(std::string_view json);
template <> GenerateResponse ReadReply<GenerateResponse>(std::string_view json);
template <> ErrorResponse ReadReply<ErrorResponse>(std::string_view json);

// Whether the reply is the plug-in's refusal: it starts with exactly {"error" (no blank before or
// inside), the one form the plug-in writes it in.
bool IsErrorReply(std::string_view reply);

// Raises the exception an error reply stands for; request is the JSON text that was refused.
[[noreturn]] void ThrowErrorReply(std::string_view reply, const QString &request);

} // namespace brivan::xd::ProtocolJson
