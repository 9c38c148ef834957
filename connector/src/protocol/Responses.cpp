/*
 * Tests the error text of a refused request against the known codes, ignoring case through KeyIs.
 */
#include "protocol/Responses.h"

#include "document/JsonRead.h"

namespace brivan::xd {

namespace {

// The view points into utf8, which therefore needs a name to live through the comparison. A null
// error becomes empty text and matches no code.
bool IsCode(const QString &error, std::string_view code) {
    const QByteArray utf8 = error.toUtf8();
    return JsonRead::KeyIs(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), code);
}

} // namespace

bool ErrorResponse::IsNoHandshake() const {
    return IsCode(Error, "api.no_handshake");
}
bool ErrorResponse::IsDocumentNotFound() const {
    return IsCode(Error, "input.document_not_found");
}
bool ErrorResponse::IsIOFailed() const {
    return IsCode(Error, "io.failed");
}
bool ErrorResponse::IsBadRequest() const {
    return IsCode(Error, "api.bad_request");
}
bool ErrorResponse::IsApiTooNew() const {
    return IsCode(Error, "api.too_new");
}

} // namespace brivan::xd
