#pragma once

#include "protocol/Requests.h"
#include "protocol/Responses.h"

#include <QString>

#include <cstddef>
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

// Spare room past a reply's end that lets the document reply be parsed where it lies.
inline constexpr std::size_t ReplyPadding = 64;

// The text of a reply. Held in a std::string it also carries the string's capacity: room past the
// end that the document parser may read over, never write, instead of reading from a copy.
class ReplyText {
public:
    ReplyText(const char *text) : m_text(text), m_capacity(m_text.size()) {}
    ReplyText(std::string_view text) : m_text(text), m_capacity(text.size()) {}
    ReplyText(const std::string &text) : m_text(text), m_capacity(text.capacity()) {}

    operator std::string_view() const { return m_text; }
    // The bytes readable from the start of the text, the text's own included.
    std::size_t Capacity() const { return m_capacity; }

private:
    std::string_view m_text;
    std::size_t m_capacity;
};

template <typename T> T ReadReply(ReplyText json);
template <> HandshakeResponse ReadReply<HandshakeResponse>(ReplyText json);
template <> ListDocumentsResponse ReadReply<ListDocumentsResponse>(ReplyText json);
// Read with simdjson: the document reply runs to tens of megabytes.
template <> GetDocumentResponse ReadReply<GetDocumentResponse>(ReplyText json);
template <> GetInteractionsResponse ReadReply<GetInteractionsResponse>(ReplyText json);
template <> GenerateResponse ReadReply<GenerateResponse>(ReplyText json);
template <> ErrorResponse ReadReply<ErrorResponse>(ReplyText json);

// Whether the reply is the plug-in's refusal: it starts with exactly {"error" (no blank before or
// inside), the one form the plug-in writes it in.
bool IsErrorReply(std::string_view reply);

// Raises the exception an error reply stands for; request is the JSON text that was refused.
[[noreturn]] void ThrowErrorReply(std::string_view reply, const QString &request);

} // namespace brivan::xd::ProtocolJson
